#include "game/race/race_trial.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

// A race's result depends on its level, parts and seed only, not on what the process raced
// before: the level solver races many in one process and a player many in one session.
TEST(RaceTrial, RacesTheSameAfterAnotherRaceAsFirstInTheProcess) {
    ::Test::TestWorld tw;  // a data folder of its own, and the log
    const RaceTrial trial{6, "BH", false, 1006};
    const TrialOutcome first = RunRaceTrial(trial);
    EXPECT_NE(first.result, RaceRig::Result::NONE);
    for (const RaceTrial& before :
         {RaceTrial{5, "RT", false, 1005}, RaceTrial{6, "", false, 1006}}) {
        SCOPED_TRACE(before.level);
        RunRaceTrial(before);
        const TrialOutcome again = RunRaceTrial(trial);
        EXPECT_EQ(again.result, first.result);
        EXPECT_EQ(again.time, first.time);
        EXPECT_EQ(again.rivals, first.rivals);
    }
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
