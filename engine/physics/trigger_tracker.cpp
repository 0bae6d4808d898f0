#include "engine/physics/trigger_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/collider.h"

namespace Engine {

namespace {

// A function object rather than a function, so the sorts and searches inline it.
struct PairLess {
    bool operator()(const TriggerTracker::Pair& x, const TriggerTracker::Pair& y) const {
        return x.a.joinOrder != y.a.joinOrder ? x.a.joinOrder < y.a.joinOrder
                                              : x.b.joinOrder < y.b.joinOrder;
    }
};
constexpr PairLess Less;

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
        current_.push_back(MakePair(*static_cast<const Collider*>(a->getUserPointer()),
                                    *static_cast<const Collider*>(b->getUserPointer())));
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
    std::erase_if(previous_, [&](const Pair& p) {
        return p.a.collider == collider || p.b.collider == collider;
    });
    readKept_ = false;  // what is kept no longer follows from the last read
}

bool TriggerTracker::IsOverlapping(Handle a, Handle b) const {
    return std::any_of(previous_.begin(), previous_.end(), [&](const Pair& p) {
        return (p.a.collider == a && p.b.collider == b) || (p.a.collider == b && p.b.collider == a);
    });
}

TriggerTracker::Pair TriggerTracker::MakePair(const Collider& p, const Collider& q) {
    const Member x{p.handle(), p.joinOrder_}, y{q.handle(), q.joinOrder_};
    return x.joinOrder < y.joinOrder ? Pair{x, y} : Pair{y, x};
}

}  // namespace Engine
