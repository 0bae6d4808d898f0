#include "engine/physics/trigger_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/collider.h"

namespace Engine {

namespace {

uint64_t Key(Handle h) {
    return (uint64_t{h.index} << 32) | h.generation;
}

// A function object rather than a function, so the sorts and searches inline it.
struct PairLess {
    bool operator()(const TriggerTracker::Pair& x, const TriggerTracker::Pair& y) const {
        const uint64_t xa = Key(x.a), ya = Key(y.a);
        return xa != ya ? xa < ya : Key(x.b) < Key(y.b);
    }
};
constexpr PairLess Less;

TriggerTracker::Pair MakePair(Handle p, Handle q) {
    return Key(p) < Key(q) ? TriggerTracker::Pair{p, q} : TriggerTracker::Pair{q, p};
}

bool Touching(const btPersistentManifold& m) {
    // Manifolds keep points a little apart too; only penetration counts as an overlap.
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

}  // namespace

const std::vector<TriggerTracker::Pair>& TriggerTracker::Update(btDispatcher& dispatcher) {
    current_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getUserIndex() | b->getUserIndex()) & kTriggerBit) || !Touching(*m)) continue;
        const auto* ca = static_cast<const Collider*>(a->getUserPointer());
        const auto* cb = static_cast<const Collider*>(b->getUserPointer());
        current_.push_back(MakePair(ca->handle(), cb->handle()));
    }
    // Overlaps rarely change from one step to the next, and the manifolds keep their order:
    // the same pairs read in the same order mean nothing began, without sorting them again.
    entered_.clear();
    if (readKept_ && current_ == read_) return entered_;
    read_ = current_;
    readKept_ = true;
    std::sort(current_.begin(), current_.end(), Less);
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(entered_), Less);
    previous_.swap(current_);
    return entered_;
}

void TriggerTracker::Forget(Handle collider) {
    std::erase_if(previous_, [&](const Pair& p) { return p.a == collider || p.b == collider; });
    readKept_ = false;  // what is kept no longer follows from the last read
}

bool TriggerTracker::IsOverlapping(Handle a, Handle b) const {
    return std::binary_search(previous_.begin(), previous_.end(), MakePair(a, b), Less);
}

}  // namespace Engine
