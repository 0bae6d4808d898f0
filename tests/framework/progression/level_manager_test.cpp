// Level choice and its counters: retargeting and the replay order, playthroughs, bonus pacing
// across wins, fails and restarts, progress percent, the record of "progress.bin".
#include <algorithm>
#include <numeric>

#include "engine/assets/resources.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/utils/d_random.h"
#include "tests/framework/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using LevelsTest = Fixture;

TEST_F(LevelsTest, FirstLaunchWritesTheDefaultsAndAnnouncesLevelOne) {
    Launch();
    // The three numbers are the common level, the best failed percent on it and the bonus level.
    EXPECT_EQ(FileBytes("progress.bin"), Progress(1, 0, 1));
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 1}));
    EXPECT_EQ(MessageManager::AskInt("CommonLevel"), 1);
    EXPECT_FALSE(MessageManager::AskBool("IsBonusLevel"));
}

TEST_F(LevelsTest, ProgressFileIsReadBackAndCutOffFieldsFallBack) {
    PlaceFile("progress.bin", Progress(14, 35, 6));
    Launch();
    EXPECT_EQ(levels->GetCommonLevelNumber(), 14);
    EXPECT_EQ(levels->GetCurrentLevelMaxProgressPercent(), 35);
    EXPECT_EQ(levels->GetBonusLevelNumber(), 6);

    // A file cut after its first field, as a cloud save might bring it.
    PlaceFile("progress.bin", Record(0).Int(9).bytes);
    // Fields that are cut off take fallback values and do not keep the 35 and 6 loaded before. The
    // percent falls back to 1, unlike the 0 that a first launch writes.
    EventManager::Call<Events::DataStorage::CloudSaveLoaded>();
    EXPECT_EQ(levels->GetCommonLevelNumber(), 9);
    EXPECT_EQ(levels->GetCurrentLevelMaxProgressPercent(), 1);
    EXPECT_EQ(levels->GetBonusLevelNumber(), 1);
}

TEST_F(LevelsTest, RetargetingMapsPlayerNumbersToAuthoredLevels) {
    // Levels 1 and 2 are unique, played once and left out of replays, so 8 of the 10 common levels
    // remain in the replay order.
    Launch(MakeConfig(10, 3, {1, 2}, 3, 3));
    const auto& shuffled = levels->GetShuffledLevelNumbers();
    ASSERT_EQ(shuffled.size(), 8u);
    std::vector<int32_t> sorted(shuffled);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));

    struct Case {
        LevelType type;
        int32_t number, authored;
    };
    // Up to 10 a common number is its own level. Beyond that the expected replay entry is (number
    // - 1) % 8: 11 gives 2, 17 gives 0, 18 gives 1. Bonus numbers wrap around the three authored
    // ones, so 4 becomes 1 and 6 becomes 3. Challenge numbers pass through unchanged.
    const Case cases[] = {
        {LevelType::COMMON, 1, 1},
        {LevelType::COMMON, 10, 10},
        {LevelType::COMMON, 11, shuffled[2]},
        {LevelType::COMMON, 17, shuffled[0]},
        {LevelType::COMMON, 18, shuffled[1]},
        {LevelType::COMMON, 19, shuffled[2]},
        {LevelType::BONUS, 1, 1},
        {LevelType::BONUS, 3, 3},
        {LevelType::BONUS, 4, 1},
        {LevelType::BONUS, 6, 3},
        {LevelType::BONUS, 7, 1},
        {LevelType::CHALLENGE, 12, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levels->RetargetLevelNumber(c.type, c.number), c.authored)
            << static_cast<int>(c.type) << " " << c.number;
}

TEST_F(LevelsTest, ReplayOrderNeverStartsWithTheLastAuthoredLevel) {
    // With the levels 1..N all repeatable, every N above 2 starts elsewhere, and where the
    // first shuffle put N first, the order is the first shuffle shuffled again with seed 1996.
    int reshuffled = 0;
    for (int32_t n = 1; n <= 60; ++n) {
        std::vector<int32_t> ascending(static_cast<size_t>(n));
        std::iota(ascending.begin(), ascending.end(), 1);
        const auto order = LevelManager::ShuffleLevelNumbers(ascending, n);
        std::vector<int32_t> sorted(order);
        std::sort(sorted.begin(), sorted.end());
        // Sorting the result shows it is a pure reordering, with no level lost or doubled.
        EXPECT_EQ(sorted, ascending) << n;
        if (n > 2) {
            EXPECT_NE(order.front(), n) << n;
        }

        std::vector<int32_t> once(ascending);
        // Repeats the first shuffle on its own, to know for which N the second one is due.
        Utils::DRandom::Shuffle(once, 1997);
        if (n > 2 && once.front() == n) {
            ++reshuffled;
            std::vector<int32_t> twice(once);
            Utils::DRandom::Shuffle(twice, 1996);
            // If the second shuffle put N first again, its order would not be the answer, and only
            // the check on the front entry above applies.
            if (twice.front() != n) {
                EXPECT_EQ(order, twice) << n;
            }
        } else {
            EXPECT_EQ(order, once) << n;
        }
    }
    // Without one such case the branch for the second shuffle would never run, and the test would
    // pass without having checked it.
    EXPECT_GT(reshuffled, 0);  // the rule was exercised
    // One repeatable level cannot move and is taken as it is.
    EXPECT_EQ(LevelManager::ShuffleLevelNumbers({10}, 10), (std::vector<int32_t>{10}));
}

TEST_F(LevelsTest, LevelElevenPlaysTheThirdReplayEntry) {
    PlaceFile("progress.bin", Progress(11, 0, 1));
    Launch(MakeConfig(10, 3, {1, 2}, 3, 3));
    // The announced number is the authored level, not the player's 11: (11 - 1) % 8 = 2 picks the
    // third entry.
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, levels->GetShuffledLevelNumbers()[2]}));
}

TEST_F(LevelsTest, PlaythroughIndexCountsReplaysOfTheRepeatableLevels) {
    Launch(MakeConfig(10, 3, {1, 2}, 3, 3));
    EXPECT_EQ(levels->GetRepeatableCommonLevelCount(), 8);
    // Levels 1 to 10 are the first playthrough, index 0. Each further 8 levels, the repeatable
    // ones, make one replay: 11 to 18 is 1, 19 to 26 is 2, and 27 starts 3.
    const std::pair<int32_t, int32_t> cases[] = {{1, 0},  {10, 0}, {11, 1}, {18, 1},
                                                 {19, 2}, {26, 2}, {27, 3}};
    for (const auto& [level, index] : cases) {
        DInternal::DebugConsole::Execute("level " + std::to_string(level));
        EXPECT_EQ(levels->GetCommonLevelNumber(), level);
        EXPECT_EQ(levels->GetPlaythroughIndex(), index) << level;
    }
    // One restart for each of the seven jumps in the table.
    EXPECT_EQ(restarts, 7);
}

TEST_F(LevelsTest, BonusComesAfterThreeCommonWinsWhateverTheFailsBetween) {
    Launch(MakeConfig(10, 3, {}, 3, 3));
    EXPECT_EQ(NextScene().type, LevelType::COMMON);
    Win();
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 2}));
    Fail(30);
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 2}));
    // Neither the fail nor this restart counts towards the bonus; only the wins on levels 1, 2 and
    // 3 do.
    NextScene();  // restarted without a result
    Win();
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 3}));
    Win();
    EXPECT_EQ(NextScene(), (Announced{LevelType::BONUS, 1}));
    EXPECT_TRUE(levels->IsBonusLevel());
    EXPECT_TRUE(MessageManager::AskBool("IsBonusLevel"));

    Fail(80);  // a failed bonus level is offered again, and its progress is not the common level's
    EXPECT_EQ(levels->GetCurrentLevelMaxProgressPercent(), 0);
    EXPECT_EQ(NextScene(), (Announced{LevelType::BONUS, 1}));
    Win();
    EXPECT_FALSE(levels->IsBonusLevel());
    // Three common wins lead to level 4, and the bonus win moves only the bonus number, from 1 to
    // 2.
    EXPECT_EQ(FileBytes("progress.bin"), Progress(4, 0, 2));
    // The count starts again after the bonus, so it takes the wins on 4, 5 and 6 to reach the next
    // one.
    for (int32_t level = 4; level <= 6; ++level) {
        EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, level}));
        Win();
    }
    EXPECT_EQ(NextScene(), (Announced{LevelType::BONUS, 2}));
}

TEST_F(LevelsTest, NoBonusRightAfterTheChestRoomOrWhenTurnedOff) {
    Launch(MakeConfig(10, 3, {}, 3, 3));
    for (int i = 0; i < 3; ++i) {
        NextScene();
        Win();
    }
    // Three wins have made a bonus due. Closing the chest room holds it back for one scene only:
    // level 4 comes first, then the bonus, without another win.
    levels->OnChestRoomJustClosed();
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 4}));
    EXPECT_EQ(NextScene(), (Announced{LevelType::BONUS, 1}));
}

TEST_F(LevelsTest, BonusLevelsOffWithoutAuthoredBonusLevels) {
    // The pacing of one win per bonus would make a bonus due each time, but with none authored
    // only common levels may follow.
    Launch(MakeConfig(10, 0, {}, 1, 1));
    for (int32_t level = 1; level <= 5; ++level) {
        EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, level}));
        Win();
    }
}

TEST_F(LevelsTest, BonusTargetIsDrawnWithinTheConfiguredRange) {
    Launch(MakeConfig(10, 3, {}, 3, 5));
    std::vector<int32_t> seen;
    for (int bonus = 0; bonus < 40; ++bonus) {
        // Read before the wins that use it up; each bonus won leads to the next round with its own
        // target.
        const int32_t target = levels->GetCurrentLevelPerBonusCount();
        seen.push_back(target);
        for (int i = 0; i < target; ++i) {
            ASSERT_EQ(NextScene().type, LevelType::COMMON);
            Win();
        }
        ASSERT_EQ(NextScene().type, LevelType::BONUS);
        Win();
    }
    // Over 40 rounds both ends of the range must turn up, which shows that 3 and 5 are included.
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 3);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 5);
}

TEST_F(LevelsTest, BestFailedProgressIsKeptUntilAWin) {
    Launch();
    NextScene();
    Fail(55);
    // The lower second result must not replace the 55.
    Fail(40);
    EXPECT_EQ(levels->GetCurrentLevelMaxProgressPercent(), 55);
    EXPECT_EQ(FileBytes("progress.bin"), Progress(1, 55, 1));
    Win();
    EXPECT_EQ(levels->GetCurrentLevelMaxProgressPercent(), 0);
    EXPECT_EQ(FileBytes("progress.bin"), Progress(2, 0, 1));
}

TEST_F(LevelsTest, ConsoleCommandsJumpAndRaiseTheirEvents) {
    Launch(MakeConfig(10, 3, {}, 3, 3));
    int skips = 0;
    std::vector<std::pair<int32_t, bool>> fails;
    // The console's "win" is seen as a SkipLevel event, so that is what is counted here.
    EventManager::AddListener<Events::Progression::SkipLevel>(managers, [&] { ++skips; });
    EventManager::AddListener<Events::Progression::Fail>(
        managers, [&](const Events::Progression::Fail& e) {
            fails.push_back({e.progressPercent, e.canRevive});
        });

    // The number goes through the same wrap as any bonus number: with three authored, 5 becomes (5
    // - 1) % 3 + 1 = 2.
    DInternal::DebugConsole::Execute("bonus 5");
    EXPECT_EQ(NextScene(), (Announced{LevelType::BONUS, 2}));
    DInternal::DebugConsole::Execute("level 7");
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 7}));
    // The command takes the zero-based index, while the announced challenge number counts from 1.
    DInternal::DebugConsole::Execute("challenge 2");
    EXPECT_EQ(NextScene(), (Announced{LevelType::CHALLENGE, 3}));
    EXPECT_EQ(restarts, 3);

    DInternal::DebugConsole::Execute("win");
    DInternal::DebugConsole::Execute("fail");
    DInternal::DebugConsole::Execute("restart");
    EXPECT_EQ(skips, 1);
    // The console's fail reports 0 percent and allows a revive.
    EXPECT_EQ(fails, (std::vector<std::pair<int32_t, bool>>{{0, true}}));
    EXPECT_EQ(restarts, 4);

    // Earlier messages are cleared so that the count below covers just the three bad commands: a
    // level below 1, a word in place of a number, and an index past the last challenge, 14.
    tw.log().Clear();
    DInternal::DebugConsole::Execute("level 0");
    DInternal::DebugConsole::Execute("level x");
    DInternal::DebugConsole::Execute("challenge 15");
    EXPECT_EQ(restarts, 4);
    EXPECT_EQ(levels->GetCommonLevelNumber(), 7);
    // Warnings and errors are added up, so the test asks for one message per bad command whichever
    // of the two levels it has.
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Warning) + tw.log().Count(Engine::LogLevel::Error),
              3u);
}

TEST_F(LevelsTest, NoJumpWhileTheSceneTransitionRuns) {
    Launch();
    // Before its first transition to the game scene has finished, the load progress is below 1.
    managers->AddComponent<SceneTransitionManager>();
    // The command is dropped whole: the level number stays as it was, and no restart is asked for.
    DInternal::DebugConsole::Execute("level 5");
    EXPECT_EQ(levels->GetCommonLevelNumber(), 1);
    EXPECT_EQ(restarts, 0);
}

// Loads the game's own configuration asset in place of a made-up one, so an edit to that asset can
// fail this test.
TEST(ProgressionConfigAsset, TheGameHasThirtyLevelsTutorialsOnceAndBonusesEveryFewWins) {
    ProgressionConfig config;
    ASSERT_TRUE(Engine::Resources::LoadData("Config/ProgressionConfig", config));
    EXPECT_GE(config.CommonLevelCount(), 30);
    EXPECT_GT(config.BonusLevelCount(), 0);
    EXPECT_LE(config.BonusLevelCount(), config.CommonLevelCount());
    EXPECT_FALSE(config.UniqueLevels().empty());
    for (int32_t level : config.UniqueLevels()) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, config.CommonLevelCount());
    }
    // With fewer unique levels than common ones, at least one level stays repeatable, and the
    // replay order has something to offer once the authored levels are through.
    EXPECT_LT(static_cast<int32_t>(config.UniqueLevels().size()), config.CommonLevelCount());
    EXPECT_EQ(config.MinLevelsPerBonus(), 3);
    EXPECT_EQ(config.MaxLevelsPerBonus(), 5);
    EXPECT_EQ(config.RateOfferLevel(), 4);
}

}  // namespace
}  // namespace ProgressionTest
