#pragma once
// What a hand-written Bullet game does for trigger enters: after each step, the touching pairs
// with a trigger among them, compared with the last step's. Reuses its buffers.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace Bench {

class RawTriggerEnters {
  public:
    // Pairs that started touching in the step just taken.
    long Update(btCollisionDispatcher& dispatcher) {
        current_.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            bool touching = false;
            for (int c = 0; c < m->getNumContacts() && !touching; ++c)
                touching = m->getContactPoint(c).getDistance() <= 0;
            if (touching) current_.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(current_.begin(), current_.end());
        entered_.clear();
        std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                            std::back_inserter(entered_));
        previous_.swap(current_);
        return static_cast<long>(entered_.size());
    }

  private:
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    std::vector<Pair> previous_, current_, entered_;
};

}  // namespace Bench
