/*
 * Checks the level ids sent with progression events, first as plain formatting and then through
 * whole races. The fixture puts the analytics components on the managers and records what is sent,
 * while the race test drives starts, wins and fails through the progression fixture. The recorded
 * statuses and ids are compared as one list, so a missing, extra or misplaced event fails too.
 */
#include "game/analytics/analytics_extensions.h"

#include <gtest/gtest.h>

#include "framework/core/analytics/analytics.h"
#include "tests/framework/progression/progression_fixture.h"
#include "tests/support/analytics_capture.h"

namespace {

using ProgressionTest::MakeConfig;

class LevelIdTest : public ProgressionTest::Fixture {
  protected:
    void BeforeLoad() override {
        managers->AddComponent<AnalyticsExtensions>();
        managers->AddComponent<Analytics>();
    }
    // Keeps the order of capture and drops events of other kinds, which would otherwise upset the
    // comparison.
    std::vector<std::pair<Engine::ProgressionStatus, std::string>> Progressions() const {
        std::vector<std::pair<Engine::ProgressionStatus, std::string>> out;
        for (const auto& e : capture.events())
            if (e.kind == Engine::AnalyticsEventKind::Progression)
                out.emplace_back(e.status, e.name);
        return out;
    }
    void RaceStart() { EventManager::Call<Events::Progression::Start>(); }

    ::Test::AnalyticsCapture capture;
};

}  // namespace

// Numbers are padded to four digits, and 9999 is still written exactly. From 10000 on, the id
// stays at 9999 with a plus sign.
TEST(AnalyticsExtensions, LevelIdsHaveFourDigitsUntilTheCap) {
    const std::tuple<const char*, int32_t, const char*> cases[] = {
        {"Level", 7, "Level_0007"},          {"Bonus", 7, "Bonus_0007"},
        {"Challenge", 12, "Challenge_0012"}, {"Level", 9999, "Level_9999"},
        {"Level", 10000, "Level_9999+"},     {"Bonus", 123456, "Bonus_9999+"},
    };
    for (const auto& [type, number, id] : cases)
        EXPECT_EQ(AnalyticsExtensions::GetLevelId(type, number), id);
}

TEST_F(LevelIdTest, RacesReportTheirLevelTypeAndTheIdCapturedAtTheStart) {
    using Engine::ProgressionStatus;
    Launch(MakeConfig(10, 3, {}, 1, 1));
    NextScene();
    RaceStart();
    Fail();
    NextScene();
    RaceStart();
    Win();  // the level number moves on before the report
    NextScene();
    ASSERT_TRUE(levels->IsBonusLevel());
    RaceStart();
    Win();
    NextScene();
    // The 3 is the challenge's index and does not reach the id: the expected list has
    // Challenge_0002.
    challenges->StartChallenge(3);
    NextScene();
    ASSERT_TRUE(challenges->IsAnyChallengeActive());
    RaceStart();
    Fail();
    const std::vector<std::pair<ProgressionStatus, std::string>> expected = {
        {ProgressionStatus::Start, "Level_0001"},     {ProgressionStatus::Fail, "Level_0001"},
        {ProgressionStatus::Start, "Level_0001"},     {ProgressionStatus::Complete, "Level_0001"},
        {ProgressionStatus::Start, "Bonus_0002"},     {ProgressionStatus::Complete, "Bonus_0002"},
        {ProgressionStatus::Start, "Challenge_0002"}, {ProgressionStatus::Fail, "Challenge_0002"},
    };
    EXPECT_EQ(Progressions(), expected);
}
