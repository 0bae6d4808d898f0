// The physics module against raw Bullet on the same bodies:
// - one 0.02 s fixed step of 150 awake dynamic boxes on a floor, 40 kinematic boxes shuttling
//   through 20 triggers: through the engine (a whole frame: shuttles moved in FixedUpdate,
//   nodes synced in and out, trigger enters delivered) and hand-written on Bullet (bodies moved
//   directly, transforms copied out, trigger enters found from the manifolds);
// - 10,000 ray casts against 200 static colliders, through Physics::Raycast and directly with
//   btCollisionWorld::rayTest.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/support/raw_bullet_world.h"
#include "bench/support/raw_trigger_enters.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

using namespace Engine;

namespace {

// Both measurements are written twice, once on the engine and once on Bullet, and each pair draws
// on one shared scene: StepScene through Scene(), RayScene through Rays(). A change to a scene
// therefore reaches both sides, while flags, masks and thresholds are set separately and have to
// be matched by hand. Each benchmark builds its world and runs some steps before its timed loop,
// so construction stays out of the figures. The counters are averages per step or per cast, to be
// read beside the times.
constexpr float kStep = 0.02f;
constexpr int kDynamic = 150;
constexpr int kKinematic = 40;
constexpr int kTriggers = 20;
constexpr int kRays = 10000;
constexpr int kRayColliders = 200;

// ---- the stepping scene, shared by both sides ----------------------------------------------

struct StepScene {
    // The floor's top face is at -0.5 + 1/2 = 0, so unit boxes centred at y = 0.5 start exactly on
    // it.
    Vector3 floorAt{0, -0.5f, 0}, floorSize{200, 1, 200};
    std::vector<Vector3> dynamicAt;    // unit boxes resting on the floor, in a grid
    std::vector<Vector3> kinematicAt;  // unit boxes in a lane of their own
    std::vector<Vector3> triggerAt;    // 2-unit trigger boxes: half on the lane, half on the grid
    StepScene() {
        // Fifteen boxes to a row, ten rows, 1.5 apart, which leaves gaps of 0.5: box 17 has column
        // 2 and row 1, so it stands at x = -7, z = 1.5.
        for (int i = 0; i < kDynamic; ++i)
            dynamicAt.push_back({(i % 15) * 1.5f - 10.0f, 0.5f, (i / 15) * 1.5f});
        for (int i = 0; i < kKinematic; ++i)
            kinematicAt.push_back({i * 3.0f - 60.0f, 0.5f, -20.0f});
        for (int i = 0; i < kTriggers / 2; ++i)
            triggerAt.push_back({i * 12.0f - 60.0f, 0.5f, -20.0f});
        // Two rows of five, at z = 0 and z = 6, with x from -8 to 4, all within the grid of
        // dynamic boxes.
        for (int i = 0; i < kTriggers / 2; ++i)
            triggerAt.push_back({(i % 5) * 3.0f - 8.0f, 0.5f, (i / 5) * 6.0f});
    }
    // Where kinematic box k is at step n: shuttling 6 units to and fro along the lane.
    Vector3 Shuttle(int k, long n) const {
        // Depends only on k and n, so both sides follow the same path without sharing state. One
        // cycle takes 2π / 0.05, about 126 steps, and the offset by k puts neighbours out of
        // phase, so boxes 3 units apart pass through one another.
        return kinematicAt[k] +
               Vector3(6.0f * std::sin(0.05f * static_cast<float>(n) + static_cast<float>(k)), 0,
                       0);
    }
};

const StepScene& Scene() {
    // Built on the first call and kept, so later calls from FixedUpdate cost no construction.
    static const StepScene scene;
    return scene;
}

// ---- engine side ----------------------------------------------------------------------------

struct ShuttleMover final : Component {
    int index = 0;
    long step = 0;
    // The step is advanced before use, so the first move is to step 1, as in RawBulletStep.
    void FixedUpdate() override { node()->SetPosition(Scene().Shuttle(index, ++step)); }
};

struct EnterCounter final : Component {
    // Has to be set before the world steps, since OnTriggerEnter writes through it unchecked.
    long* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
};

// The node goes into World::Current(), so the caller needs a live World before calling this.
Node* EngineBox(const Vector3& at, const Vector3& size, bool trigger) {
    Node* n = World::Current().CreateNode("Box");
    n->SetPosition(at);
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return n;
}

void EngineFixedStep(benchmark::State& state) {
    World world;
    // The frame time passed to the steps below equals this, so that one frame stands for one fixed
    // step.
    world.time().fixedDeltaTime = kStep;
    const StepScene& s = Scene();
    long enters = 0;
    EngineBox(s.floorAt, s.floorSize, false);
    for (const Vector3& at : s.dynamicAt) {
        auto* body = EngineBox(at, {1, 1, 1}, false)->AddComponent<Rigidbody>();
        body->SetSleepThreshold(0);  // keep them awake
    }
    for (int k = 0; k < kKinematic; ++k) {
        Node* n = EngineBox(s.kinematicAt[k], {1, 1, 1}, false);
        n->AddComponent<Rigidbody>()->SetIsKinematic(true);
        n->AddComponent<ShuttleMover>()->index = k;
    }
    for (const Vector3& at : s.triggerAt)
        EngineBox(at, {2, 2, 2}, true)->AddComponent<EnterCounter>()->count = &enters;
    world.StepFrames(50, kStep);  // settle
    // Drops the enters of the settling frames, among them those of grid boxes that start inside a
    // trigger.
    enters = 0;
    for (auto _ : state) world.Step(kStep);
    state.counters["enters/step"] =
        static_cast<double>(enters) / static_cast<double>(state.iterations());
}

// ---- raw Bullet side ------------------------------------------------------------------------

struct RawWorld : Bench::RawBulletWorld {
    btRigidBody* Add(btCollisionShape* shape, const Vector3& at, float mass, int flags, int group,
                     int mask) {
        // Takes ownership of the shape, so each call needs a newly allocated one; sharing a shape
        // between calls would free it twice.
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        // The flags are added to those present because Bullet has already marked a body of mass 0
        // as static.
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        // Bullet keeps a pair only when each body's mask accepts the other's group, so both masks
        // need the matching bit.
        world.addRigidBody(body, group, mask);
        return body;
    }
};

btBoxShape* RawBoxShape(const Vector3& size) {
    // btBoxShape wants half extents: a size of 2 becomes 1. The caller passes the result to
    // RawWorld::Add, which owns it.
    return new btBoxShape(btVector3(size.x, size.y, size.z) * 0.5f);
}

void RawBulletStep(benchmark::State& state) {
    const StepScene& s = Scene();
    RawWorld raw;
    // Groups do what a hand-written game would: nothing static meets anything static, triggers
    // meet dynamic and kinematic boxes, kinematic boxes push dynamic ones.
    constexpr int kDyn = 1, kStatic = 2, kKin = 4, kSensor = 8;
    raw.Add(RawBoxShape(s.floorSize), s.floorAt, 0, 0, kStatic, kDyn);
    std::vector<btRigidBody*> dynamics, kinematics;
    for (const Vector3& at : s.dynamicAt) {
        btRigidBody* b =
            raw.Add(RawBoxShape({1, 1, 1}), at, 1, 0, kDyn, kDyn | kStatic | kKin | kSensor);
        // Bullet counts a body as resting only while its speed is below the threshold, which never
        // holds at 0.
        b->setSleepingThresholds(0, 0);
        dynamics.push_back(b);
    }
    for (const Vector3& at : s.kinematicAt) {
        btRigidBody* b = raw.Add(RawBoxShape({1, 1, 1}), at, 0,
                                 btCollisionObject::CF_KINEMATIC_OBJECT, kKin, kDyn | kSensor);
        // Bullet puts bodies flagged static to sleep when they are added and skips a pair in which
        // both sleep. Without this the shuttles would not be tested against the static triggers.
        b->setActivationState(DISABLE_DEACTIVATION);
        kinematics.push_back(b);
    }
    for (const Vector3& at : s.triggerAt)
        raw.Add(RawBoxShape({2, 2, 2}), at, 0, btCollisionObject::CF_NO_CONTACT_RESPONSE, kSensor,
                kDyn | kKin);

    struct Pose {
        btVector3 origin;
        btQuaternion rotation;
    };
    std::vector<Pose> poses(dynamics.size());
    Bench::RawTriggerEnters triggers;
    long enters = 0;
    long n = 0;
    auto step = [&] {
        ++n;
        for (int k = 0; k < kKinematic; ++k) {
            const Vector3 p = s.Shuttle(k, n);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            kinematics[k]->setWorldTransform(t);
        }
        // Zero substeps makes Bullet take exactly one step of kStep. Its default would cut time
        // into steps of 1/60 s instead.
        raw.world.stepSimulation(kStep, 0);
        for (size_t i = 0; i < dynamics.size(); ++i) {
            const btTransform& t = dynamics[i]->getWorldTransform();
            poses[i] = {t.getOrigin(), t.getRotation()};
        }
        enters += triggers.Update(raw.dispatcher) * 2;  // both sides hear it
    };
    for (int i = 0; i < 50; ++i) step();  // settle
    // Only the count restarts; n runs on, so the first timed step is step 51 of the shuttles'
    // path.
    enters = 0;
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(poses.data());
    }
    state.counters["enters/step"] =
        static_cast<double>(enters) / static_cast<double>(state.iterations());
}

// ---- ray casts ------------------------------------------------------------------------------

struct RayScene {
    struct Shape {
        Vector3 at;
        Vector3 size;  // box size, or radius in x for a sphere
        bool sphere;
    };
    std::vector<Shape> shapes;
    std::vector<std::pair<Vector3, Vector3>> rays;  // origin, unit direction
    RayScene() {
        // The fixed seed gives the same shapes and rays in every run of the same build.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-50, 50), size(0.5f, 4), unit(-1, 1);
        for (int i = 0; i < kRayColliders; ++i)
            shapes.push_back({{pos(rng), pos(rng) * 0.2f, pos(rng)},
                              {size(rng), size(rng), size(rng)},
                              i % 3 == 0});
        for (int i = 0; i < kRays; ++i) {
            // Drawn in a statement of its own because the order in which function arguments are
            // evaluated is not fixed, and it would change which numbers go where.
            Vector3 d{unit(rng), unit(rng) * 0.3f, unit(rng)};
            rays.emplace_back(Vector3{pos(rng), 5.0f, pos(rng)},
                              glm::normalize(d + Vector3(0, -0.2f, 0)));
        }
    }
};

const RayScene& Rays() {
    static const RayScene scene;
    return scene;
}

void EngineRaycasts(benchmark::State& state) {
    World world;
    for (const auto& s : Rays().shapes) {
        Node* n = world.CreateNode("Shape");
        n->SetPosition(s.at);
        if (s.sphere) {
            n->AddComponent<SphereCollider>()->SetRadius(s.size.x);
        } else {
            n->AddComponent<BoxCollider>()->SetSize(s.size);
        }
    }
    world.StepFrames(2, kStep);
    long hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        for (const auto& [origin, direction] : Rays().rays)
            hits += Physics::Raycast(origin, direction, hit, 100.0f);
        benchmark::DoNotOptimize(hit);
    }
    // A fraction from 0 to 1: 2,500 hits in each pass of 10,000 rays gives 0.25.
    state.counters["hits/cast"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}

void RawBulletRaycasts(benchmark::State& state) {
    RawWorld raw;
    for (const auto& s : Rays().shapes) {
        // The cast gives both branches a common pointer type, which the two shape classes lack on
        // their own.
        btCollisionShape* shape = s.sphere
                                      ? static_cast<btCollisionShape*>(new btSphereShape(s.size.x))
                                      : RawBoxShape(s.size);
        // The mask has to accept Bullet's default group, which the ray callback below belongs to,
        // or the rays would pass through.
        raw.Add(shape, s.at, 0, 0, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    }
    for (int i = 0; i < 2; ++i) raw.world.stepSimulation(kStep, 0);
    long hits = 0;
    Vector3 point;
    for (auto _ : state) {
        for (const auto& [origin, direction] : Rays().rays) {
            const btVector3 from(origin.x, origin.y, origin.z);
            const Vector3 end = origin + direction * 100.0f;
            const btVector3 to(end.x, end.y, end.z);
            // A new callback for each ray, since it keeps the closest hit fraction so far and a
            // reused one would cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            raw.world.rayTest(from, to, ray);
            if (ray.hasHit()) {
                ++hits;
                point = {ray.m_hitPointWorld.x(), ray.m_hitPointWorld.y(), ray.m_hitPointWorld.z()};
            }
        }
        benchmark::DoNotOptimize(point);
    }
    state.counters["hits/cast"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
}

}  // namespace

BENCHMARK(RawBulletStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBulletRaycasts)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineRaycasts)->Unit(benchmark::kMillisecond);
