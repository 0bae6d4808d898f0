// Gem balance and running score: their events, when each reaches disk, the records of
// "gems.bin" and "score.bin", the console commands, the G shortcut and the multiplier table.
#include "framework/core/console/debug_console.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/ui_events.h"
#include "tests/framework/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

// Records the events the gem code raises, so the tests can compare their order and values with the
// balance and the file. The listeners are added after Launch, so events of the start-up are not in
// the lists.
class GemsTest : public Fixture {
  protected:
    void SetUp() override {
        Launch();
        EventManager::AddListener<Events::Progression::GemCountChanged>(
            managers, [this](const Events::Progression::GemCountChanged& e) {
                changes.push_back(e.gemCount);
            });
        EventManager::AddListener<Events::Progression::SpendGems>(
            managers,
            [this](const Events::Progression::SpendGems& e) { spent.push_back(e.count); });
        EventManager::AddListener<Events::UI::AddGemParticlesWorld>(
            managers,
            [this](const Events::UI::AddGemParticlesWorld& e) { particles.push_back(e); });
    }
    void Add(int32_t n) { EventManager::Call(Events::Progression::AddGems(n)); }
    void Spend(int32_t n) { EventManager::Call(Events::Progression::SpendGems(n)); }
    // The expected file is a version 0 record with the balance as its single number.
    static Bytes GemsFile(int32_t n) { return Record(0).Int(n).bytes; }

    std::vector<int32_t> changes;
    std::vector<int32_t> spent;
    std::vector<Events::UI::AddGemParticlesWorld> particles;
};

TEST_F(GemsTest, FirstLaunchWritesAnEmptyBalance) {
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(0));
    EXPECT_EQ(FileBytes("score.bin"), Record(0).Int(0).Int(0).bytes);
}

TEST_F(GemsTest, SingleGemsWaitForTheEndOfTheLevelAndRewardsAreSavedAtOnce) {
    EventManager::Call<Events::Progression::Start>();
    // Each pick-up reports the new total at once, but the file keeps its old balance of 0 until
    // the level ends.
    for (int i = 0; i < 10; ++i) Add(1);
    EXPECT_EQ(changes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(gems->GetCurrentLevelCollectedGemCount(), 10);
    EXPECT_FALSE(SavePending("gems.bin"));
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(0));

    Win();
    EXPECT_EQ(changes.back(), 10);
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(10));

    // More than one gem at a time counts as a reward: it asks for a save at once, 10 + 25 = 35,
    // and is left out of the level's own count.
    Add(25);
    EXPECT_TRUE(SavePending("gems.bin"));
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(35));
    EXPECT_EQ(gems->GetCurrentLevelCollectedGemCount(), 10);  // a reward is no pick-up
    EventManager::Call<Events::Progression::Start>();
    EXPECT_EQ(gems->GetCurrentLevelCollectedGemCount(), 0);

    // A fail ends the level as well, so the single gem waiting in memory is saved: 35 + 1 = 36.
    Add(1);
    Fail();
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(36));
}

TEST_F(GemsTest, SpendingMoreThanTheBalanceChangesNothing) {
    Add(49);
    changes.clear();
    // One gem short, the request is refused whole: no part is taken and no change is reported.
    // Spending exactly the balance works and leaves 0.
    Spend(50);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(gems->GetGemCount(), 49);
    Spend(49);
    EXPECT_EQ(changes, (std::vector<int32_t>{0}));
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(0));
}

TEST_F(GemsTest, ConsoleCommandsSetAddAndSpend) {
    using DInternal::DebugConsole;
    DebugConsole::Execute("addgems 30");
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].position, Engine::Vector3(100, 100, 0));
    // The particle count is not the gem count: 30 gems are shown with 20 particles.
    EXPECT_EQ(particles[0].particleCount, 20);
    DebugConsole::Execute("addgems -1");  // the size counts; a single gem has no particles
    // Zero adds nothing, so the balance is 30 + 1 + 0 = 31 and there is still only the first
    // particle event.
    DebugConsole::Execute("addgems 0");
    EXPECT_EQ(gems->GetGemCount(), 31);
    EXPECT_EQ(particles.size(), 1u);

    DebugConsole::Execute("spendgems 1");
    // The balance is 31 - 1 = 30 already, so setting it to 30 raises no second spend event.
    DebugConsole::Execute("setgems 30");
    EXPECT_EQ(spent, (std::vector<int32_t>{1}));
    // A negative target is taken as 0. The way down goes through the spend event, here for all 30
    // gems.
    DebugConsole::Execute("setgems -5");
    EXPECT_EQ(spent, (std::vector<int32_t>{1, 30}));
    EXPECT_EQ(gems->GetGemCount(), 0);
    DebugConsole::Execute("setgems 12");
    EXPECT_EQ(gems->GetGemCount(), 12);
    DebugConsole::Execute("spendgems 500");  // no more than the balance
    EXPECT_EQ(spent.back(), 12);
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(0));
}

TEST_F(GemsTest, KeyGAddsAThousandAndShiftGSpendsThem) {
    managers->AddComponent<DInternal::DebugShortcuts>();
    tw.PressKey(Engine::KeyCode::G);
    tw.Step();
    EXPECT_EQ(gems->GetGemCount(), 1000);
    // Shift is queued as held down across the press of G and must be released by hand afterwards.
    tw.world().input().QueueKeyDown(Engine::KeyCode::RightShift);
    tw.PressKey(Engine::KeyCode::G);
    tw.Step();
    EXPECT_EQ(gems->GetGemCount(), 0);
    tw.world().input().QueueKeyUp(Engine::KeyCode::RightShift);
    tw.Step();
    EXPECT_EQ(FileBytes("gems.bin"), GemsFile(0));
}

TEST_F(GemsTest, BalanceComesBackFromTheFile) {
    PlaceFile("gems.bin", GemsFile(777));
    EventManager::Call<Events::DataStorage::CloudSaveLoaded>();
    EXPECT_EQ(gems->GetGemCount(), 777);
}

using ScoreTest = Fixture;

TEST_F(ScoreTest, MultiplierGrowsSlowerWithEveryRange) {
    // The multiplier grows by 1 per level up to 10, then per 2 levels up to 30, per 3 up to 60,
    // per 4 up to 100, per 5 up to 200 and per 10 after that. Unfinished steps are dropped: level
    // 11 stays at 10, and level 12 gives 11. Level 1000 gives 60 + 800 / 10 = 140.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0},   {1, 1},    {10, 10},  {11, 10},  {12, 11},  {30, 20},    {33, 21},    {60, 30},
        {64, 31}, {100, 40}, {105, 41}, {200, 60}, {210, 61}, {1000, 140}, {1010, 141}, {2000, 240},
    };
    for (const auto& [level, multiplier] : cases)
        EXPECT_EQ(ScoreManager::CalculateScoreMultiplier(level), multiplier) << level;
}

TEST_F(ScoreTest, AFailTakesTheRunningScoreAndAReviveGivesItBack) {
    // Level 12 is chosen for its multiplier of 11, which makes the sums below easy to tell from
    // unmultiplied ones.
    PlaceFile("progress.bin", Record(0).Int(12).Int(0).Int(1).bytes);
    // The record holds the running score first and the best score second.
    PlaceFile("score.bin", Record(0).Int(0).Int(1000).bytes);
    Launch();
    std::vector<int32_t> changes;
    EventManager::AddListener<Events::Progression::ScoreChanged>(
        managers, [&](const Events::Progression::ScoreChanged& e) { changes.push_back(e.score); });
    EventManager::Call<Events::Progression::Start>();
    EXPECT_EQ(scores->GetScoreMultiplier(), 11);
    EventManager::Call(Events::Progression::AddScore(100));
    EventManager::Call(Events::Progression::AddScore(9));
    // Points are multiplied before they are added: 100 * 11 = 1100, then 9 * 11 = 99 more makes
    // 1199.
    EXPECT_EQ(changes, (std::vector<int32_t>{1100, 1199}));
    EXPECT_FALSE(SavePending("score.bin"));
    EventManager::Call(Events::Progression::AddScore(1));  // 1210 now
    EXPECT_EQ(scores->GetScore(), 1210);

    // The fail moves the running score out: 1210 beats the old best of 1000 and becomes the
    // highscore, and the running score is saved as 0.
    Fail();
    EXPECT_EQ(scores->GetScore(), 0);
    EXPECT_EQ(scores->GetHighscore(), 1210);
    EXPECT_TRUE(scores->IsHighscore());
    EXPECT_EQ(FileBytes("score.bin"), Record(0).Int(0).Int(1210).bytes);

    // The revive restores the score the fail took and withdraws the highscore mark, though the
    // best score itself stays at 1210.
    EventManager::Call<Events::Progression::Revive>();
    EXPECT_EQ(scores->GetScore(), 1210);
    EXPECT_FALSE(scores->IsHighscore());
    // The win saves the restored score, so both numbers in the file are now 1210.
    Win();
    EXPECT_EQ(FileBytes("score.bin"), Record(0).Int(1210).Int(1210).bytes);
}

TEST_F(ScoreTest, ALostRunBelowTheBestIsNoHighscore) {
    // A run of 300 stays below the best of 1000, so losing it neither sets the mark nor moves the
    // best score.
    PlaceFile("score.bin", Record(0).Int(300).Int(1000).bytes);
    Launch();
    EventManager::Call<Events::Progression::Start>();
    Fail();
    EXPECT_FALSE(scores->IsHighscore());
    EXPECT_EQ(scores->GetHighscore(), 1000);
}

TEST_F(ScoreTest, NothingChangesDuringAChallenge) {
    PlaceFile("score.bin", Record(0).Int(500).Int(900).bytes);
    Launch();
    challenges->StartChallenge(0);
    NextScene();
    // Writes out what the launch and the challenge start left waiting, so that a save pending at
    // the end could only come from the events below.
    Flush();
    EventManager::Call<Events::Progression::Start>();
    // Score, fail, revive and win are all raised, and none may move the 500 and 900 read from the
    // file.
    EventManager::Call(Events::Progression::AddScore(1000));
    Fail();
    EventManager::Call<Events::Progression::Revive>();
    Win();
    EXPECT_EQ(scores->GetScore(), 500);
    EXPECT_EQ(scores->GetHighscore(), 900);
    EXPECT_FALSE(SavePending("score.bin"));
}

}  // namespace
}  // namespace ProgressionTest
