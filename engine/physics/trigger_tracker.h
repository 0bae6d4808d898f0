#pragma once
// Keeps the set of collider pairs that overlap with a trigger among them, read from Bullet's
// contact manifolds after each step, and tells which pairs began overlapping.
//
// The dispatcher reports each manifold with a trigger on either side as Bullet makes and drops
// it, so a step reads those alone (a wall of resting bricks keeps hundreds), and only the
// manifolds that started or stopped touching change the kept overlaps. Both are hash maps: a
// brick-heavy race makes and drops some hundred thousand of each, among a thousand kept.
#include <LinearMath/btHashMap.h>

#include <cstdint>
#include <vector>

#include "engine/core/object.h"

class btPersistentManifold;

namespace Engine {

class Collider;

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

    // Bullet objects carry this bit in their user index when they are triggers; their user
    // pointer is their Collider.
    static constexpr int kTriggerBit = 1;

    TriggerTracker();

    // From the dispatcher: a manifold between two objects, one of them a trigger, was made or
    // is about to be dropped.
    void ManifoldMade(const btPersistentManifold& manifold);
    void ManifoldReleased(const btPersistentManifold& manifold);

    // Reads the overlaps from the manifolds; returns the pairs that were not overlapping at the
    // previous call. Valid until the next call.
    const std::vector<Pair>& Update();
    // The collider left the world: its overlaps end now.
    void Forget(Handle collider);
    bool IsOverlapping(Handle a, Handle b) const;
    size_t overlapCount() const { return static_cast<size_t>(overlaps_.size()); }

  private:
    static Pair MakePair(const Collider& p, const Collider& q);
    void Began(const Pair& pair);
    void Ended(const Pair& pair);

    struct Contact {
        const btPersistentManifold* manifold;
        Pair pair;
        bool touching;  // at the last Update
    };
    // Keys of Bullet's hash map, which asks them for getHash and equals.
    struct ManifoldKey {
        const btPersistentManifold* manifold;
        unsigned getHash() const;
        bool equals(const ManifoldKey& other) const { return manifold == other.manifold; }
    };
    struct PairKey {
        Pair pair;
        unsigned getHash() const;
        bool equals(const PairKey& other) const { return pair == other.pair; }
    };

    // Bullet's hash map with room for `count` entries (a power of two: it masks hashes by its
    // size) from the start; grown by inserting, it would rehash at every doubling.
    template <class Key, class Value>
    struct PresizedMap final : btHashMap<Key, Value> {
        explicit PresizedMap(int count) {
            this->m_valueArray.reserve(count);
            this->m_keyArray.reserve(count);
            this->growTables(Key{});
        }
    };

    PresizedMap<ManifoldKey, Contact> contacts_;
    // Per overlapping pair, how many of its contacts touched at the last Update.
    PresizedMap<PairKey, int> overlaps_;
    std::vector<Pair> ended_;  // of contacts that stopped touching or went since
    std::vector<Pair> entered_;
};

}  // namespace Engine
