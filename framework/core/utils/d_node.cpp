/*
 * Changes or clears parts of the scene tree, doing nothing for a null node. Whether a child is
 * recycled or destroyed depends on its having a ReusableObject component.
 */
#include "framework/core/utils/d_node.h"

#include "engine/core/world.h"
#include "framework/core/pool/object_pool.h"
#include "framework/core/pool/reusable_object.h"

namespace Utils {

void DNode::DestroySafe(Engine::Node* target) {
    if (!target) return;
    try {
        target->SetParent(nullptr);
        Engine::Destroy(target);
    } catch (...) {
        // Nothing to do: the node is already on its way out or was never whole.
    }
}

void DNode::SetLayer(Engine::Node* target, int layer, bool recursive) {
    if (!target) return;
    target->SetLayer(layer);
    if (!recursive) return;
    // Inactive children get the layer too.
    for (const auto& child : target->children()) SetLayer(child.get(), layer, true);
}

void DNode::RecycleAllChildren(Engine::Node* parent, ObjectPool& pool) {
    if (!parent) return;
    // Counting down keeps the indexes still to come valid when a handled child leaves the list,
    // and the test before the decrement copes with zero children.
    for (size_t i = parent->childCount(); i-- > 0;) {
        Engine::Node* child = parent->GetChild(i);
        if (child->GetComponent<ReusableObject>()) {
            pool.Recycle(child);
        } else {
            Engine::Destroy(child);
        }
    }
}

}  // namespace Utils
