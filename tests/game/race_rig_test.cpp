#include "game/race/race_rig.h"

#include <gtest/gtest.h>

#include "game/collectibles/collectible_spot.h"
#include "game/level/level_pool.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The solver and the benchmarks race a level as the game does: its gems come from the level
// pool, which the loading queue filled before the level was built.
TEST(RaceRig, RacesALevelWithTheGemsOfAPoolFilledWhileLoading) {
    ::Test::TestWorld tw{0.02f};
    RaceRig rig;
    LevelPool* pool = LevelPool::instance.Get();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->GetPooledTemplate(0), nullptr);
    EXPECT_EQ(pool->IdleCount(pool->GetPooledTemplate(0)->template_), 20u);
    rig.LoadLevel(4);
    tw.Step();
    int spots = 0, filled = 0;
    for (CollectibleSpot* spot : tw.world().FindObjectsOfType<CollectibleSpot>()) {
        ++spots;
        filled += spot->node()->childCount() > 0;
    }
    EXPECT_GT(spots, 0);
    EXPECT_EQ(filled, spots);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

}  // namespace
