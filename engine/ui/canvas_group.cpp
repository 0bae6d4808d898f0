/*
 * Combines the canvas groups on a node and its ancestors into one opacity and two input switches,
 * and refreshes the controls below when a group is enabled, disabled or switched.
 * CanvasGroupState::For climbs the tree recursively, then folds groups in from the top down
 * through Apply.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/selectable.h"

namespace Engine {

// A friend of CanvasGroup, so it can register the private interactable_ field.
struct CanvasGroupFields {
    static void Register() {
        Reflect::Component<CanvasGroup>("CanvasGroup")
            .Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable_)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

void CanvasGroup::SetInteractable(bool value) {
    // An unchanged value returns early and spares the walk over the whole subtree.
    if (value == interactable_) return;
    interactable_ = value;
    RefreshControlsBelow();
}

void CanvasGroup::OnEnable() {
    RefreshControlsBelow();
}

void CanvasGroup::OnDisable() {
    RefreshControlsBelow();
}

void CanvasGroup::RefreshControlsBelow() {
    node()->ForEachComponentInChildren<Selectable>([](Selectable* s) { s->ApplyTransition(); });
}

void CanvasGroupState::Apply(const CanvasGroup& group) {
    const float a = std::clamp(group.alpha, 0.0f, 1.0f);
    // The group's own values replace the state, dropping whatever was folded in before it,
    // including earlier groups on the same node.
    if (group.ignoreParentGroups) {
        *this = {a, group.interactable(), group.blocksRaycasts};
        return;
    }
    // Two nested groups at 0.5 give 0.25, and one false switch above keeps the result false.
    alpha *= a;
    interactable = interactable && group.interactable();
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

CanvasGroupState CanvasGroupState::For(const Node* node) {
    if (!node) return {};
    // Groups above count unless one here ignores them; then this node's groups apply top down.
    // Most nodes have none, and need no second look at their components.
    bool hasGroup = false, ignoresParents = false;
    for (auto& c : node->components())
        if (auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->enabled()) {
            hasGroup = true;
            ignoresParents |= g->ignoreParentGroups;
        }
    // The parents' state is the starting point, or the neutral default when a group here ignores
    // them, which also ends the climb.
    CanvasGroupState state = ignoresParents ? CanvasGroupState{} : For(node->parent());
    if (!hasGroup) return state;
    for (auto& c : node->components())
        if (auto* g = ComponentAs<CanvasGroup>(c.get());
            g && g->enabled() && !g->IsPendingDestroy())
            state.Apply(*g);
    return state;
}

void RegisterCanvasGroupTypes() {
    CanvasGroupFields::Register();
}

}  // namespace Engine
