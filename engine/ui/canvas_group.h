#pragma once
// Opacity and input switches for a whole UI subtree. Opacity multiplies down the tree; a
// subtree blocks raycasts and is interactable only if every group above it says so, up to
// and including the first group that ignores its parents.
#include "engine/core/component.h"

namespace Engine {

class Node;

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool interactable() const { return interactable_; }
    // The controls below show the change at once: their tint follows the groups above them,
    // and is worked out only when something it depends on changes.
    void SetInteractable(bool value);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct CanvasGroupFields;
    void RefreshControlsBelow();
    bool interactable_ = true;
};

// The combined effect of the enabled groups on a node and above it.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Folds in one more group, met on the way down the tree.
    void Apply(const CanvasGroup& group);
    static CanvasGroupState For(const Node* node);
};

}  // namespace Engine
