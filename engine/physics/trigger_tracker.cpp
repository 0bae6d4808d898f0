#include "engine/physics/trigger_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "engine/physics/collider.h"

namespace Engine {

namespace {

// Room for the trigger contacts and overlaps of the busiest level (some 2800 and 1700), so a
// race never grows the maps; a power of two, as the maps grow by doubling.
constexpr int kReservedEntries = 4096;
static_assert((kReservedEntries & (kReservedEntries - 1)) == 0);
constexpr size_t kReservedChanges = 256;  // contacts starting or stopping in one step

// A function object rather than a function, so the sort inlines it.
struct PairLess {
    bool operator()(const TriggerTracker::Pair& x, const TriggerTracker::Pair& y) const {
        return x.a.joinOrder != y.a.joinOrder ? x.a.joinOrder < y.a.joinOrder
                                              : x.b.joinOrder < y.b.joinOrder;
    }
};
constexpr PairLess Less;

// The map masks the hash by its power-of-two size: every bit of the input must reach the low
// ones.
unsigned Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<unsigned>(x);
}

bool Touching(const btPersistentManifold& m) {
    // Manifolds keep points a little apart too; only penetration counts as an overlap.
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

}  // namespace

unsigned TriggerTracker::ManifoldKey::getHash() const {
    return Mix(reinterpret_cast<uintptr_t>(manifold));
}

unsigned TriggerTracker::PairKey::getHash() const {
    return Mix(pair.a.joinOrder * 0x9e3779b97f4a7c15ULL + pair.b.joinOrder);
}

TriggerTracker::TriggerTracker() : contacts_(kReservedEntries), overlaps_(kReservedEntries) {
    ended_.reserve(kReservedChanges);
    entered_.reserve(kReservedChanges);
}

void TriggerTracker::ManifoldMade(const btPersistentManifold& m) {
    // A new manifold has no points yet: it touches nothing until an Update sees it do so.
    contacts_.insert({&m}, {&m,
                            MakePair(*static_cast<const Collider*>(m.getBody0()->getUserPointer()),
                                     *static_cast<const Collider*>(m.getBody1()->getUserPointer())),
                            false});
}

void TriggerTracker::ManifoldReleased(const btPersistentManifold& m) {
    const Contact* c = contacts_.find({&m});
    if (!c) return;
    if (c->touching) ended_.push_back(c->pair);  // counted off at the next Update
    contacts_.remove({&m});
}

const std::vector<TriggerTracker::Pair>& TriggerTracker::Update() {
    entered_.clear();
    for (int i = 0; i < contacts_.size(); ++i) {
        Contact& c = *contacts_.getAtIndex(i);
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
    // Each pair enters once, and no two pairs have the same join orders: one order, whatever
    // order the map kept the contacts in.
    std::sort(entered_.begin(), entered_.end(), Less);
    return entered_;
}

void TriggerTracker::Began(const Pair& pair) {
    if (int* contacts = overlaps_.find({pair})) {
        ++*contacts;
        return;
    }
    overlaps_.insert({pair}, 1);
    entered_.push_back(pair);
}

void TriggerTracker::Ended(const Pair& pair) {
    if (int* contacts = overlaps_.find({pair}); contacts && --*contacts == 0)
        overlaps_.remove({pair});
}

void TriggerTracker::Forget(Handle collider) {
    const auto involves = [&](const Pair& p) {
        return p.a.collider == collider || p.b.collider == collider;
    };
    // From the end: a removal moves the last entry, already seen, into the gap.
    for (int i = overlaps_.size(); i-- > 0;)
        if (const PairKey key = overlaps_.getKeyAtIndex(i); involves(key.pair))
            overlaps_.remove(key);
    std::erase_if(ended_, involves);
}

bool TriggerTracker::IsOverlapping(Handle a, Handle b) const {
    for (int i = 0; i < overlaps_.size(); ++i) {
        const Pair& p = overlaps_.getKeyAtIndex(i).pair;
        if ((p.a.collider == a && p.b.collider == b) || (p.a.collider == b && p.b.collider == a))
            return true;
    }
    return false;
}

TriggerTracker::Pair TriggerTracker::MakePair(const Collider& p, const Collider& q) {
    const Member x{p.handle(), p.joinOrder_}, y{q.handle(), q.joinOrder_};
    return x.joinOrder < y.joinOrder ? Pair{x, y} : Pair{y, x};
}

}  // namespace Engine
