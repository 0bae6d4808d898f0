#pragma once
// Keeps the set of collider pairs that overlap with a trigger among them, read from Bullet's
// contact manifolds after each step, and tells which pairs began overlapping.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

class btDispatcher;

namespace Engine {
class Collider;
}

namespace Engine {

class TriggerTracker {
  public:
    struct Member {
        Handle collider;
        uint64_t joinOrder;  // when it came into the world
        bool operator==(const Member&) const = default;
    };
    // Ordered by when the colliders came into the world, never by their handles: which handles
    // a race gets depends on what the process did before it.
    struct Pair {
        Member a, b;  // a came in before b
        bool operator==(const Pair&) const = default;
    };

    // Bullet objects carry this bit in their user index when they are triggers.
    static constexpr int kTriggerBit = 1;

    // Reads the overlaps from the dispatcher's manifolds; returns the pairs that were not
    // overlapping at the previous call. Valid until the next call.
    const std::vector<Pair>& Update(btDispatcher& dispatcher);
    // The collider left the world: its overlaps end now.
    void Forget(Handle collider);
    bool IsOverlapping(Handle a, Handle b) const;
    size_t overlapCount() const { return previous_.size(); }

  private:
    static Pair MakePair(const Collider& p, const Collider& q);

    std::vector<Pair> previous_;  // sorted
    std::vector<Pair> read_;      // as last read from the manifolds, unsorted
    bool readKept_ = false;       // previous_ is exactly read_, sorted
    std::vector<Pair> current_;
    std::vector<Pair> entered_;
};

}  // namespace Engine
