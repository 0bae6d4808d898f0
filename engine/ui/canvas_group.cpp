#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"

namespace Engine {

void CanvasGroupState::Apply(const CanvasGroup& group) {
    const float a = std::clamp(group.alpha, 0.0f, 1.0f);
    if (group.ignoreParentGroups) {
        *this = {a, group.interactable, group.blocksRaycasts};
        return;
    }
    alpha *= a;
    interactable = interactable && group.interactable;
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

CanvasGroupState CanvasGroupState::For(const Node* node) {
    if (!node) return {};
    // Groups above count unless one here ignores them; then this node's groups apply top down.
    bool ignoresParents = false;
    for (auto& c : node->components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            g && g->enabled() && g->ignoreParentGroups)
            ignoresParents = true;
    CanvasGroupState state = ignoresParents ? CanvasGroupState{} : For(node->parent());
    for (auto& c : node->components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            g && g->enabled() && !g->IsPendingDestroy())
            state.Apply(*g);
    return state;
}

void RegisterCanvasGroupTypes() {
    Reflect::Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace Engine
