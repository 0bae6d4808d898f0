/*
 * Checks that remote values arriving while the game loads are announced by one event when loading
 * ends, and later ones in their own frame. The test steps the world and starts the loading queue
 * itself instead of calling Launch, so that it can deliver values between frames.
 */
#include "framework/core/remote_config/remote_config_manager.h"

#include <gtest/gtest.h>

#include "framework/core/events/analytics_events.h"
#include "tests/framework/analytics/analytics_fixture.h"

namespace {

// Empty jobs that keep the loading queue busy over the three arrivals.
class Work final : public Engine::Component {
  public:
    void Start() override {
        for (int i = 0; i < 4; ++i) ResourceManager::instance->AddToLoadingQueue([] {}, "Work");
    }
};

using RemoteConfigTest = AnalyticsTest::Fixture;

}  // namespace

TEST_F(RemoteConfigTest, RemoteValuesArrivingDuringLoadingGiveOneEventOnceItIsDone) {
    auto* remote = managers->AddComponent<RemoteConfigManager>();
    managers->AddComponent<Work>();
    std::vector<int64_t> raisedOnFrames;
    EventManager::AddListener<Events::Analytics::RemoteConfigReceived>(
        managers, [&] { raisedOnFrames.push_back(Engine::Time::frameCount()); });
    // Runs Start, so the jobs are queued before processing begins.
    tw.Step();
    resources->ProcessLoadingQueue();
    for (const char* value : {"1", "2", "unlimited"}) {
        analytics.ArriveRemoteValues({{"ad_max", value}});
        tw.Step();
    }
    EXPECT_FALSE(resources->IsLoadingDone());
    EXPECT_TRUE(raisedOnFrames.empty());
    int64_t doneOnFrame = -1;
    // Notes the first frame on which loading is done, then runs past it so that a repeated event
    // would be caught.
    ASSERT_TRUE(tw.StepUntil([&] {
        if (doneOnFrame < 0 && resources->IsLoadingDone()) doneOnFrame = Engine::Time::frameCount();
        return doneOnFrame >= 0 && Engine::Time::frameCount() > doneOnFrame + 3;
    }));
    // Raised at the end of the frame the queue finished on, with the last values in.
    EXPECT_EQ(raisedOnFrames, std::vector<int64_t>{doneOnFrame});
    EXPECT_EQ(remote->GetConfig("ad_max", "0"), "unlimited");
    EXPECT_EQ(remote->GetConfig("missing", "fallback"), "fallback");

    // Later arrivals are announced at the end of their own frame.
    analytics.ArriveRemoteValues({});
    tw.Step();
    EXPECT_EQ(raisedOnFrames.size(), 2u);
    // The empty arrival replaced the earlier values, so "unlimited" is gone and the fallback is
    // returned.
    EXPECT_EQ(remote->GetConfig("ad_max", "0"), "0");
}
