#pragma once
// Scene-object helpers: destruction that never fails, layers down a tree, and sending a
// node's children back to a pool.
#include "engine/core/node.h"

class ObjectPool;

namespace Utils {

class DNode {
  public:
    // Detaches the node from its parent and destroys it; any failure is swallowed.
    static void DestroySafe(Engine::Node* target);
    static void SetLayer(Engine::Node* target, int layer, bool recursive);
    // Last child first: reusable children go back to `pool`, the others are destroyed.
    static void RecycleAllChildren(Engine::Node* parent, ObjectPool& pool);
};

}  // namespace Utils
