/*
 * Checks when SessionManager begins a session, which number it saves and which analytics events it
 * reports. The first game scene after launch starts a session, and so does a later pause of 90
 * seconds. The fixture counts SessionStart events apart from the number, so a test can see both.
 */
#include "framework/core/sessions/session_manager.h"

#include <gtest/gtest.h>

#include "framework/core/events/progression_events.h"
#include "tests/framework/analytics/analytics_fixture.h"

namespace {

using AnalyticsTest::Record;

class SessionFixture : public AnalyticsTest::Fixture {
  protected:
    void Start() {
        sessions = managers->AddComponent<SessionManager>();
        // Listening begins before Launch, so a session started too early would be counted as well.
        EventManager::AddListener<Events::Core::SessionStart>(managers, [this] { ++started; });
        Launch();
    }
    // A pause of `seconds` of real time, the world standing still meanwhile.
    void Pause(double seconds) {
        tw.world().SetApplicationPaused(true);
        // The whole pause passes as one long frame; the Step after resuming gives a normal frame
        // before a test reads the result.
        tw.world().StepFrames(1, static_cast<float>(seconds));
        tw.world().SetApplicationPaused(false);
        tw.Step();
    }

    SessionManager* sessions = nullptr;
    int started = 0;
};

}  // namespace

TEST_F(SessionFixture, TheFirstGameSceneOfARunStartsOneSession) {
    Start();
    EXPECT_EQ(FileBytes(SessionManager::SAVE_FILE_NAME), Record(0).Int(0).bytes);
    Pause(120);  // before the game scene: not a session boundary
    EXPECT_EQ(started, 0);
    SceneStart();
    // A second game scene in the same run must not count again.
    SceneStart();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(FileBytes(SessionManager::SAVE_FILE_NAME), Record(0).Int(1).bytes);
    // 18:30 on the local clock.
    EXPECT_EQ(analytics.designNames(),
              (std::vector<std::string>{"Session:Hour:18", "Session:Start:01"}));
    analytics.Clear();
    EventManager::Call<Events::Progression::Start>();
    EXPECT_EQ(analytics.designNames(), std::vector<std::string>{"Session:Level:01"});
}

TEST_F(SessionFixture, APauseOfNinetySecondsStartsTheNextSessionAndEightyNineDoesNot) {
    PlaceFile(SessionManager::SAVE_FILE_NAME, Record(0).Int(6).bytes);
    Start();
    SceneStart();
    // The saved 6 is the last session, so this one is 7.
    EXPECT_EQ(sessions->GetSessionNum(), 7);
    Pause(89);
    EXPECT_EQ(sessions->GetSessionNum(), 7);
    Pause(90);
    EXPECT_EQ(sessions->GetSessionNum(), 8);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(FileBytes(SessionManager::SAVE_FILE_NAME), Record(0).Int(8).bytes);
}

TEST_F(SessionFixture, FromSessionOneHundredOnlyTheHourIsReported) {
    PlaceFile(SessionManager::SAVE_FILE_NAME, Record(0).Int(99).bytes);
    Start();
    // 99 saved makes this session 100, where the start and level events are left out.
    SceneStart();
    EventManager::Call<Events::Progression::Start>();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(analytics.designNames(), std::vector<std::string>{"Session:Hour:18"});
}
