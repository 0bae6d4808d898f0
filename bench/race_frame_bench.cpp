// A race frame headless at 60 frames a second, against raw Bullet doing the physics of the
// same frame by hand. Goals: at most twice raw Bullet, and under 167 us (1% of the frame).
//
// The race: level 13 (road, water and stony ground) with the player and three computer
// vehicles, its walls cut down to 6 of 40 bricks each, and one of them knocked down at the
// start so its 40 bricks fly. The engine side runs the whole game frame: input, the vehicles'
// fixed steps and ground probes, walls, tweens, particles, the camera. The raw side builds one
// Bullet body per collider of that race (same shapes, same places, same flying bricks with the
// same velocities), moves the vehicles' bodies as the engine moved them, steps at the same
// fixed steps, copies the flying bricks out, finds trigger enters in the manifolds and casts
// the same rays. Each run is the first 1.5 s of the race, while the bricks are in the air;
// it is rebuilt outside the timing.
//
// RaceWholeLevel races level 13 from the tap to the player's crossing and reports how many
// times faster than real time it runs ("x_realtime").
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bench/support/allocation_count.h"
#include "bench/support/raw_bullet_world.h"
#include "bench/support/raw_trigger_enters.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "framework/core/utils/d_random.h"
#include "game/race/race_rig.h"
#include "game/vehicle/vehicle.h"
#include "game/walls/tank_barrel.h"
#include "game/walls/wall.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;
constexpr int kRunFrames = 90;
constexpr int kLevel = 13;
constexpr size_t kWalls = 6;
constexpr int kSeed = 13013;
constexpr const char* kPlayerDna = "BR";

// ---- the race through the game ----------------------------------------------------------------

struct GameRace {
    World world;
    RaceRig rig;
    std::vector<Vehicle*> vehicles;

    GameRace() {
        Log::SetConsoleLevel(LogLevel::Error);
        world.time().fixedDeltaTime = kFixedStep;
        Utils::DRandom::R() = Utils::DRandom::Generator(kSeed);
        rig.LoadLevel(kLevel);
        std::vector<Wall*> walls = world.FindObjectsOfType<Wall>();
        std::sort(walls.begin(), walls.end(), [](Wall* a, Wall* b) {
            const Vector3 pa = a->node()->position(), pb = b->node()->position();
            return std::pair(pa.z, pa.x) < std::pair(pb.z, pb.x);
        });
        for (size_t i = kWalls; i < walls.size(); ++i) world.DestroyImmediate(walls[i]->node());
        rig.SetDna(kPlayerDna);
        rig.StartRace();
        if (!walls.empty()) walls[0]->DestroyWall(nullptr);
        world.Step(kFrame);  // the knocked bricks take their velocities
        vehicles = world.FindObjectsOfType<Vehicle>();
    }
    size_t BricksFlying() const {
        size_t n = 0;
        for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>()) n += !body->isKinematic();
        return n;
    }
};

void RaceFrame(benchmark::State& state) {
    auto race = std::make_optional<GameRace>();
    const size_t vehicles = race->vehicles.size(), flying = race->BricksFlying();
    int frame = 0;
    {
        Bench::AllocationsPerIteration allocations(state, "allocs/frame");
        for (auto _ : state) {
            if (frame == kRunFrames) {
                state.PauseTiming();
                allocations.Pause();
                race.reset();
                race.emplace();
                frame = 0;
                allocations.Resume();
                state.ResumeTiming();
            }
            race->world.Step(kFrame);
            ++frame;
        }
    }
    state.counters["vehicles"] = static_cast<double>(vehicles);
    state.counters["flying_bricks"] = static_cast<double>(flying);
    if (vehicles != 4 || flying != 40) state.SkipWithError("the race is not the one measured");
}

// ---- the same physics by hand on Bullet -------------------------------------------------------

// What the raw side needs to know of one collider of the race, taken from the game's scene.
struct BodyCopy {
    enum Kind { STATIC, SENSOR, VEHICLE, DYNAMIC } kind = STATIC;
    bool sphere = false;
    Vector3 half{0.5f};  // box half extents, or the radius in x
    Vector3 origin{0};
    Quaternion rotation{1, 0, 0, 0};
    bool trigger = false;
    float mass = 0, sleepThreshold = 0;
    Vector3 velocity{0}, angularVelocity{0};
    bool ground = false;  // a ground piece the probes look for
    int vehicle = -1;     // index of the vehicle it rides on
    Vector3 offset{0};    // from that vehicle's position, in world axes
};

// One vehicle's path through a run: its position at each frame, and where its gun sits.
struct VehiclePath {
    std::vector<Vector3> at;
    bool tank = false;
    Vector3 barrel{0};
};

struct RaceCopy {
    std::vector<BodyCopy> bodies;
    std::vector<VehiclePath> paths;
};

int VehicleOf(const Node* n, const std::vector<Vehicle*>& vehicles) {
    for (; n; n = n->parent())
        for (size_t i = 0; i < vehicles.size(); ++i)
            if (vehicles[i]->node() == n) return static_cast<int>(i);
    return -1;
}

RaceCopy CopyRace() {
    RaceCopy copy;
    GameRace race;
    for (Vehicle* v : race.vehicles) {
        VehiclePath path;
        if (TankBarrel* barrel = v->tankBarrel.Get()) {
            path.tank = true;
            path.barrel = barrel->node()->position() - v->node()->position();
        }
        copy.paths.push_back(path);
    }
    for (Collider* c : race.world.FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        const Node& n = *c->node();
        BodyCopy b;
        const Vector3 scale = glm::abs(n.lossyScale());
        b.rotation = n.rotation();
        b.origin = n.position() + b.rotation * (c->center() * n.lossyScale());
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            b.half = box->size() * scale * 0.5f;
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            b.sphere = true;
            b.half = Vector3(sphere->radius() * std::max({scale.x, scale.y, scale.z}));
        }
        b.ground = n.CompareTag("Road");
        b.trigger = c->isTrigger();
        b.vehicle = VehicleOf(&n, race.vehicles);
        Rigidbody* rb = c->attachedRigidbody();
        if (rb && !rb->isKinematic()) {
            b.kind = BodyCopy::DYNAMIC;
            b.mass = rb->mass();
            b.sleepThreshold = rb->sleepThreshold();
            b.velocity = rb->velocity();
            b.angularVelocity = rb->angularVelocity();
        } else if (b.vehicle >= 0) {
            b.kind = BodyCopy::VEHICLE;
            b.offset = b.origin - race.vehicles[static_cast<size_t>(b.vehicle)]->node()->position();
        } else {
            b.kind = b.trigger ? BodyCopy::SENSOR : BodyCopy::STATIC;
        }
        copy.bodies.push_back(b);
    }
    // The vehicles' paths, as the game drives them.
    for (int f = 0; f < kRunFrames; ++f) {
        race.world.Step(kFrame);
        for (size_t i = 0; i < race.vehicles.size(); ++i)
            copy.paths[i].at.push_back(race.vehicles[i]->node()->position());
    }
    return copy;
}

btVector3 Bt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

// A hand-written race on Bullet: groups keep static things from meeting static things, sensors
// meet what moves, vehicles push flying bricks.
struct RawRace : Bench::RawBulletWorld {
    static constexpr int kDyn = 1, kStatic = 2, kVehicle = 4, kSensor = 8;

    struct Rider {
        btRigidBody* body;
        int vehicle;
        Vector3 offset;
    };
    std::vector<Rider> riders;
    std::vector<btRigidBody*> flying;
    struct Pose {
        btVector3 origin;
        btQuaternion rotation;
    };
    std::vector<Pose> poses;
    Bench::RawTriggerEnters triggers;
    long enters = 0, groundHits = 0, wallHits = 0;
    double accumulator = 0;

    explicit RawRace(const RaceCopy& race) {
        world.setForceUpdateAllAabbs(false);  // most of the bodies never move
        for (const BodyCopy& b : race.bodies) {
            if (b.sphere) {
                shapes.push_back(std::make_unique<btSphereShape>(b.half.x));
            } else {
                shapes.push_back(std::make_unique<btBoxShape>(Bt(b.half)));
            }
            btCollisionShape* shape = shapes.back().get();
            const bool dynamic = b.kind == BodyCopy::DYNAMIC;
            btVector3 inertia(0, 0, 0);
            if (dynamic) shape->calculateLocalInertia(b.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(dynamic ? b.mass : 0, nullptr, shape,
                                                          inertia);
            info.m_startWorldTransform = btTransform(
                btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), Bt(b.origin));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            body->setUserIndex(b.ground ? 1 : 0);
            switch (b.kind) {
                case BodyCopy::STATIC:
                    world.addRigidBody(body, kStatic, kDyn);
                    break;
                case BodyCopy::SENSOR:
                    body->setCollisionFlags(body->getCollisionFlags() |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    world.addRigidBody(body, kSensor, kDyn | kVehicle);
                    break;
                case BodyCopy::VEHICLE:
                    body->setCollisionFlags(
                        body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                        (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
                    body->setActivationState(DISABLE_DEACTIVATION);
                    world.addRigidBody(body, kVehicle, kDyn | kSensor);
                    riders.push_back({body, b.vehicle, b.offset});
                    break;
                case BodyCopy::DYNAMIC:
                    body->setSleepingThresholds(b.sleepThreshold, b.sleepThreshold);
                    world.addRigidBody(body, kDyn, kDyn | kStatic | kVehicle | kSensor);
                    body->setLinearVelocity(Bt(b.velocity));
                    body->setAngularVelocity(Bt(b.angularVelocity));
                    flying.push_back(body);
                    break;
            }
        }
        poses.resize(flying.size());
    }
    void FixedStep(const RaceCopy& race, int frame) {
        for (const Rider& r : riders) {
            btTransform t = r.body->getWorldTransform();
            t.setOrigin(
                Bt(race.paths[static_cast<size_t>(r.vehicle)].at[static_cast<size_t>(frame)] +
                   r.offset));
            r.body->setWorldTransform(t);
        }
        world.stepSimulation(kFixedStep, 0);
        for (size_t i = 0; i < flying.size(); ++i) {
            const btTransform& t = flying[i]->getWorldTransform();
            poses[i] = {t.getOrigin(), t.getRotation()};
        }
        enters += triggers.Update(dispatcher);
    }

    // Every hit along the ray, nearest first, as a game reads the ground under it.
    const btCollisionObject* LastHit(const Vector3& from, const Vector3& direction, float length,
                                     bool ground) {
        const btVector3 a = Bt(from), b = Bt(from + direction * length);
        btCollisionWorld::AllHitsRayResultCallback ray(a, b);
        world.rayTest(a, b, ray);
        const int n = ray.m_collisionObjects.size();
        std::vector<std::pair<float, const btCollisionObject*>> hits;
        hits.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            hits.emplace_back(ray.m_hitFractions[i], ray.m_collisionObjects[i]);
        std::sort(hits.begin(), hits.end());
        const btCollisionObject* last = nullptr;
        for (const auto& [fraction, object] : hits)
            if (!ground || object->getUserIndex() == 1) last = object;
        return last;
    }

    void Frame(const RaceCopy& race, int frame) {
        accumulator += kFrame;
        while (accumulator >= kFixedStep) {
            accumulator -= kFixedStep;
            FixedStep(race, frame);
        }
        for (const VehiclePath& path : race.paths) {
            const Vector3 at = path.at[static_cast<size_t>(frame)];
            groundHits += LastHit(at + Vector3(0, 10, 5), Vector3(0, -1, 0), Vehicle::PROBE_LENGTH,
                                  true) != nullptr;
            groundHits += LastHit(at + Vector3(0, 10, 20), Vector3(0, -1, 0), Vehicle::PROBE_LENGTH,
                                  true) != nullptr;
            if (path.tank)
                wallHits +=
                    LastHit(at + path.barrel, kForward, Vehicle::GUN_RANGE, false) != nullptr;
        }
    }
};

void RawBulletRaceFrame(benchmark::State& state) {
    const RaceCopy race = CopyRace();
    auto raw = std::make_optional<RawRace>(race);
    const size_t flying = raw->flying.size(), bodies = raw->bodies.size();
    int frame = 0;
    long groundHits = 0, frames = 0;
    for (auto _ : state) {
        if (frame == kRunFrames) {
            state.PauseTiming();
            groundHits += raw->groundHits;
            raw.reset();
            raw.emplace(race);
            frame = 0;
            state.ResumeTiming();
        }
        raw->Frame(race, frame);
        benchmark::DoNotOptimize(raw->poses.data());
        ++frame;
        ++frames;
    }
    groundHits += raw->groundHits;
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["flying_bricks"] = static_cast<double>(flying);
    state.counters["ground_hits/frame"] =
        static_cast<double>(groundHits) / static_cast<double>(std::max(frames, 1L));
    if (flying != 40) state.SkipWithError("the race is not the one measured");
}

// ---- a whole level ----------------------------------------------------------------------------

void RaceWholeLevel(benchmark::State& state) {
    double gameSeconds = 0;
    long lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Log::SetConsoleLevel(LogLevel::Error);
        auto race = std::make_unique<World>();
        race->time().fixedDeltaTime = kFixedStep;
        Utils::DRandom::R() = Utils::DRandom::Generator(kSeed);
        auto rig = std::make_unique<RaceRig>();
        rig->LoadLevel(kLevel);
        rig->SetDna(kPlayerDna);
        rig->StartRace();
        state.ResumeTiming();
        const double start = Time::time();
        for (int f = 0; f < 120 * 60 && rig->result() == RaceRig::Result::NONE; ++f)
            race->Step(kFrame);
        gameSeconds += Time::time() - start;
        lost += rig->result() == RaceRig::Result::NONE;
        state.PauseTiming();
        rig.reset();
        race.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["race_seconds"] =
        gameSeconds /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (lost > 0) state.SkipWithError("a race did not finish");
}

}  // namespace

BENCHMARK(RawBulletRaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaceWholeLevel)->Unit(benchmark::kMillisecond);
