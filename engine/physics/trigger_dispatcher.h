#pragma once
// Bullet's collision dispatcher, telling a trigger tracker of each contact manifold with a
// trigger on either side as it is made and dropped.
#include <btBulletCollisionCommon.h>

namespace Engine {

class TriggerTracker;

class TriggerDispatcher final : public btCollisionDispatcher {
  public:
    TriggerDispatcher(btCollisionConfiguration* configuration, TriggerTracker& tracker);

    btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                         const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;

  private:
    TriggerTracker& tracker_;
};

}  // namespace Engine
