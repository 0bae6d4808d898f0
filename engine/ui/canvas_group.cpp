#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"

namespace Engine {

namespace {
const auto canvasGroupType = Reflect::Component<CanvasGroup>("CanvasGroup")
                                 .Field("alpha", &CanvasGroup::alpha)
                                 .Field("interactable", &CanvasGroup::interactable)
                                 .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                 .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}  // namespace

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
    // Groups from the node up to the first that ignores its parents, applied top down.
    std::vector<const CanvasGroup*> groups;
    for (const Node* n = node; n; n = n->parent()) {
        std::vector<CanvasGroup*> here;
        n->GetComponents(here);
        bool stop = false;
        for (auto* g : here) {
            if (!g->enabled()) continue;
            groups.push_back(g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    CanvasGroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) state.Apply(**it);
    return state;
}

}  // namespace Engine
