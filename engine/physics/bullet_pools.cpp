#include "engine/physics/bullet_pools.h"

#include <cstring>
#include <vector>

namespace Engine {

namespace {

class PresizedSolver final : public btSequentialImpulseConstraintSolver {
  public:
    explicit PresizedSolver(int bodies) {
        if (bodies <= 0) return;
        // Written once so the pages are resident from now on too; the solver only ever resizes
        // within the capacity afterwards. Solver bodies are plain data it fills before use.
        m_tmpSolverBodyPool.resizeNoInitialize(bodies);
        std::memset(static_cast<void*>(&m_tmpSolverBodyPool[0]), 0,
                    sizeof(btSolverBody) * static_cast<size_t>(bodies));
        m_tmpSolverBodyPool.resizeNoInitialize(0);
    }
};

}  // namespace

std::unique_ptr<btSequentialImpulseConstraintSolver> MakePresizedSolver(int bodies) {
    return std::make_unique<PresizedSolver>(bodies);
}

void PresizePairCache(btOverlappingPairCache& cache, int pairs) {
    // Stand-in proxies, enough for `pairs` distinct pairs among them; they never reach Bullet's
    // broadphase and every pair they make is removed again.
    int count = 2;
    while (count * (count - 1) / 2 < pairs) ++count;
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        proxies[static_cast<size_t>(i)].m_uniqueId = i + 1;
        proxies[static_cast<size_t>(i)].m_collisionFilterGroup = -1;
        proxies[static_cast<size_t>(i)].m_collisionFilterMask = -1;
    }
    auto eachPair = [&](auto&& f) {
        int made = 0;
        for (int i = 0; i < count && made < pairs; ++i)
            for (int j = i + 1; j < count && made < pairs; ++j, ++made)
                f(&proxies[static_cast<size_t>(i)], &proxies[static_cast<size_t>(j)]);
    };
    eachPair([&](btBroadphaseProxy* a, btBroadphaseProxy* b) { cache.addOverlappingPair(a, b); });
    eachPair([&](btBroadphaseProxy* a, btBroadphaseProxy* b) {
        cache.removeOverlappingPair(a, b, nullptr);
    });
}

}  // namespace Engine
