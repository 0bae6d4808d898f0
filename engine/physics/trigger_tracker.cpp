#include "engine/physics/trigger_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/physics/collider.h"

namespace Engine {

namespace {

constexpr size_t kReservedContacts = 2048;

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

TriggerTracker::TriggerTracker() {
    // Room for the trigger contacts of the busiest level, so a race never grows the list.
    contacts_.reserve(kReservedContacts);
}

void TriggerTracker::ManifoldMade(const btPersistentManifold& m) {
    // A new manifold has no points yet: it touches nothing until an Update sees it do so.
    contacts_.push_back({&m,
                         MakePair(*static_cast<const Collider*>(m.getBody0()->getUserPointer()),
                                  *static_cast<const Collider*>(m.getBody1()->getUserPointer())),
                         false});
}

void TriggerTracker::ManifoldReleased(const btPersistentManifold& m) {
    const auto it = std::find_if(contacts_.begin(), contacts_.end(),
                                 [&](const Contact& c) { return c.manifold == &m; });
    if (it == contacts_.end()) return;
    changed_ |= it->touching;
    *it = contacts_.back();
    contacts_.pop_back();
}

const std::vector<TriggerTracker::Pair>& TriggerTracker::Update() {
    entered_.clear();
    bool changed = std::exchange(changed_, false);
    for (Contact& c : contacts_) {
        const bool touching = Touching(*c.manifold);
        changed |= touching != c.touching;
        c.touching = touching;
    }
    if (!changed) return entered_;  // the same pairs touch as at the last call

    current_.clear();
    for (const Contact& c : contacts_)
        if (c.touching) current_.push_back(c.pair);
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
    changed_ = true;  // what is kept no longer follows from the manifolds
}

TriggerTracker::Pair TriggerTracker::MakePair(const Collider& p, const Collider& q) {
    const Member x{p.handle(), p.joinOrder_}, y{q.handle(), q.joinOrder_};
    return x.joinOrder < y.joinOrder ? Pair{x, y} : Pair{y, x};
}

bool TriggerTracker::IsOverlapping(Handle a, Handle b) const {
    return std::any_of(previous_.begin(), previous_.end(), [&](const Pair& p) {
        return (p.a.collider == a && p.b.collider == b) || (p.a.collider == b && p.b.collider == a);
    });
}

}  // namespace Engine
