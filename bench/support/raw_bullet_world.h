#pragma once
// A Bullet world set up by hand, as a game without our engine would: the usual configuration,
// default gravity, and the shapes and bodies it owns.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Bench {

struct RawBulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawBulletWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~RawBulletWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;
};

}  // namespace Bench
