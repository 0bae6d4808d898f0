#pragma once
// Bullet's working arrays grow to the largest moment they have seen and never shrink, so in a
// long session the process's peak memory crept up whenever a race piled more bricks together
// than any before it. Sizing them once, for the game's largest scenes, at the start keeps the
// physics footprint the same from the first level to the thousandth; a scene larger still only
// grows them as before.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace Engine {

// Bodies one solve can hold: every brick of the largest level flying, with the vehicles.
inline constexpr int kPresizedSolverBodies = 2048;
// Overlapping pairs the broadphase can hold (a power of two, as its table grows by doubling).
inline constexpr int kPresizedPairs = 8192;

// A sequential-impulse solver whose body pool is allocated and touched up front.
std::unique_ptr<btSequentialImpulseConstraintSolver> MakePresizedSolver(
    int bodies = kPresizedSolverBodies);

// Grows an empty pair cache's pair array and hash table to `pairs` and empties it again. Call it
// before any overlap filter that reads the proxies' objects is installed.
void PresizePairCache(btOverlappingPairCache& cache, int pairs = kPresizedPairs);

}  // namespace Engine
