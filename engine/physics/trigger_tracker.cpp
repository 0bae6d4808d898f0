#include "engine/physics/trigger_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "engine/physics/collider.h"

namespace Engine {

namespace {

constexpr size_t kReservedContacts = 2048;
constexpr size_t kReservedChanges = 256;  // contacts starting or stopping in one step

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
    // Room for the trigger contacts of the busiest level, so a race never grows the lists.
    contacts_.reserve(kReservedContacts);
    overlaps_.reserve(kReservedContacts);
    ended_.reserve(kReservedChanges);
    entered_.reserve(kReservedChanges);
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
    if (it->touching) ended_.push_back(it->pair);  // counted off at the next Update
    *it = contacts_.back();
    contacts_.pop_back();
}

const std::vector<TriggerTracker::Pair>& TriggerTracker::Update() {
    entered_.clear();
    for (Contact& c : contacts_) {
        const bool touching = Touching(*c.manifold);
        if (touching == c.touching) continue;
        c.touching = touching;
        if (touching) {
            Began(c.pair);
        } else {
            ended_.push_back(c.pair);
        }
    }
    // Contacts that stopped are counted off only now, so a pair whose one contact went while
    // another began touching stays an overlap and enters nothing.
    for (const Pair& pair : ended_) Ended(pair);
    ended_.clear();
    std::sort(entered_.begin(), entered_.end(), Less);
    return entered_;
}

std::vector<TriggerTracker::Overlap>::iterator TriggerTracker::FindOverlap(const Pair& pair) {
    const auto it =
        std::lower_bound(overlaps_.begin(), overlaps_.end(), pair,
                         [](const Overlap& o, const Pair& p) { return Less(o.pair, p); });
    return it != overlaps_.end() && it->pair == pair ? it : overlaps_.end();
}

void TriggerTracker::Began(const Pair& pair) {
    if (const auto it = FindOverlap(pair); it != overlaps_.end()) {
        ++it->contacts;
        return;
    }
    overlaps_.insert(
        std::upper_bound(overlaps_.begin(), overlaps_.end(), pair,
                         [](const Pair& p, const Overlap& o) { return Less(p, o.pair); }),
        {pair, 1});
    entered_.push_back(pair);
}

void TriggerTracker::Ended(const Pair& pair) {
    if (const auto it = FindOverlap(pair); it != overlaps_.end() && --it->contacts == 0)
        overlaps_.erase(it);
}

void TriggerTracker::Forget(Handle collider) {
    const auto involves = [&](const Pair& p) {
        return p.a.collider == collider || p.b.collider == collider;
    };
    std::erase_if(overlaps_, [&](const Overlap& o) { return involves(o.pair); });
    std::erase_if(ended_, involves);
}

bool TriggerTracker::IsOverlapping(Handle a, Handle b) const {
    return std::any_of(overlaps_.begin(), overlaps_.end(), [&](const Overlap& o) {
        const Pair& p = o.pair;
        return (p.a.collider == a && p.b.collider == b) || (p.a.collider == b && p.b.collider == a);
    });
}

TriggerTracker::Pair TriggerTracker::MakePair(const Collider& p, const Collider& q) {
    const Member x{p.handle(), p.joinOrder_}, y{q.handle(), q.joinOrder_};
    return x.joinOrder < y.joinOrder ? Pair{x, y} : Pair{y, x};
}

}  // namespace Engine
