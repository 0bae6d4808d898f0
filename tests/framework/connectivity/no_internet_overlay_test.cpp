/*
 * Tests how the overlay probes a list of addresses to decide whether the game may start. A cycle
 * sends one request per address: the first answer means online and stops the rest, while failure
 * of them all means offline. Being offline blocks play only from the next scene start, and lasts
 * until a probe answers. Some tests use a local HTTPS server and real time, the others a fake
 * client and stepped time. The HTTP client and the config are global, so both must be set before
 * Make adds the overlay.
 */
#include "framework/core/connectivity/no_internet_overlay.h"

#include <gtest/gtest.h>

#include "engine/platform/curl_http_client.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/config/app.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/ui/ui_manager_base.h"
#include "tests/support/local_https_server.h"
#include "tests/support/test_world.h"

namespace {

using Engine::FakeHttpClient;

class NoInternetOverlayTest : public ::testing::Test {
  protected:
    // The default argument lets gtest create this fixture without arguments, while the derived
    // fixture passes false.
    explicit NoInternetOverlayTest(bool required = true) {
        AppConfig config;
        // A store has to be chosen, because with UNDEFINED the app never reports that a connection
        // is required.
        config.targetStore = Store::GOOGLE_PLAY;
        config.requireInternetConnection = required;
        App::SetCurrentConfig(std::make_shared<AppConfig>(config));
        tw.world().CreateNode("Managers")->AddComponent<EventManager>();
        root = tw.world().CreateNode("NoInternetOverlay");
        Engine::Node* canvas = tw.world().CreateNode("NoInternetCanvas", root);
        group = tw.world().CreateNode("Elements", canvas)->AddComponent<Engine::CanvasGroup>();
    }
    // Resets the global client and gate before the members go, the world among them. The clients
    // are locals of the test bodies and no longer exist at this point.
    ~NoInternetOverlayTest() override {
        Engine::Platform::SetHttp(nullptr);
        UiManagerBase::ConnectivityGate() = nullptr;
    }

    NoInternetOverlay* Make(std::vector<std::string> sites) {
        auto* o = root->AddComponent<NoInternetOverlay>();
        // The addresses are filled in between adding the component and the first step. That step
        // sends the first probes, so they are already out when Make returns.
        o->WEBSITES = std::move(sites);
        tw.Step();
        return o;
    }

    ::Test::TestWorld tw;
    Engine::Node* root = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

TEST_F(NoInternetOverlayTest, OneAnswerEndsTheCycleAndStopsThePendingProbes) {
    ::Test::LocalHttpsServer server;
    server.Route("/ok", ::Test::LocalHttpsServer::Answer(200, "fine"));
    server.Route("/slow", server.Stalled());
    Engine::CurlHttpClient client;
    client.SetTrustedCaFile(server.caFile());
    Engine::Platform::SetHttp(&client);

    // The address that answers sits between two that stall, so the result cannot depend on waiting
    // for the first in the list.
    auto* o = Make({server.url("/slow"), server.url("/ok"), server.url("/slow")});
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return o->successCount == 1; }));
    EXPECT_TRUE(o->connected);
    EXPECT_EQ(o->runningProbeCount(), 0u);
    // The overlay forgets its probes at once, but the client needs one more step before it drops
    // the transfers.
    tw.Step();
    EXPECT_EQ(client.inFlight(), 0u);  // the two stalled ones were given up
    EXPECT_TRUE(o->CanStartGame());
}

TEST_F(NoInternetOverlayTest, OfflineSceneStartShowsTheOverlayUntilAProbeAnswers) {
    ::Test::LocalHttpsServer server;
    server.Route("/", ::Test::LocalHttpsServer::Answer(200, "up"));
    Engine::CurlHttpClient client;  // does not trust the server yet: every probe fails
    Engine::Platform::SetHttp(&client);

    auto* o = Make({server.url("/"), server.url("/"), server.url("/")});
    // All three probes have to fail before the overlay counts as offline.
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return o->failCount == 3; }));
    tw.Step();
    EXPECT_FALSE(o->connected);
    EXPECT_TRUE(o->CanStartGame());  // no scene started since going offline

    // The scene start is what turns being offline into a block. The 0.3 s is long enough for the
    // fade to reach full alpha.
    EventManager::Call<Events::Core::Init>();
    tw.StepSeconds(0.3);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(o->CanStartGame());
    // The UI manager must give the same answer as the overlay, as it asks through the shared gate.
    EXPECT_FALSE(UiManagerBase::CanStartGame());

    // No new scene is started here: the next retry succeeds by itself and lifts the block.
    client.SetTrustedCaFile(server.caFile());  // the network comes back
    ASSERT_TRUE(::Test::StepUntilRealTime(tw, [&] { return o->connected; }));
    tw.Step();
    // Touches get through as soon as the connection is back, while the picture still needs its
    // fade-out time.
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(o->CanStartGame());
    EXPECT_TRUE(UiManagerBase::CanStartGame());
    tw.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(NoInternetOverlayTest, RetriesEverySecondOfflineAndEveryTwentyOnline) {
    FakeHttpClient fake;
    Engine::Platform::SetHttp(&fake);
    auto* o = Make({"https://a.test/", "https://b.test/"});
    ASSERT_EQ(fake.sent().size(), 2u);
    for (auto& t : fake.pending()) fake.Respond(t, FakeHttpClient::Failure());
    tw.Step();
    EXPECT_FALSE(o->connected);
    // 0.9 s is just short of the one second retry. The next step makes it 1.05 s, and both
    // addresses are tried again, 2 + 2 = 4.
    tw.StepSeconds(0.9);
    EXPECT_EQ(fake.sent().size(), 2u);
    tw.StepSeconds(0.15);
    ASSERT_EQ(fake.sent().size(), 4u);

    fake.Respond(fake.pending()[1], FakeHttpClient::Answer(503));  // an answer is a connection
    tw.Step();
    EXPECT_TRUE(o->connected);
    EXPECT_TRUE(fake.pending().empty());  // the other probe was stopped
    // Online, the wait is 20 s: nothing new at 19.9 s, and a third pair at 20.05 s brings the
    // total to 6.
    tw.StepSeconds(19.9);
    EXPECT_EQ(fake.sent().size(), 4u);
    tw.StepSeconds(0.15);
    EXPECT_EQ(fake.sent().size(), 6u);
}

TEST_F(NoInternetOverlayTest, NothingIsSentWithoutAddressesOrWhenNotRequired) {
    FakeHttpClient fake;
    Engine::Platform::SetHttp(&fake);
    auto* o = Make({});
    // Longer than both retry times, so a repeated cycle would have shown up by now.
    tw.StepSeconds(30);
    EXPECT_TRUE(fake.sent().empty());
    EXPECT_TRUE(o->connected);
    EXPECT_TRUE(o->CanStartGame());
}

TEST_F(NoInternetOverlayTest, ABadAddressNeverLocksThePlayerOut) {
    FakeHttpClient fake;
    Engine::Platform::SetHttp(&fake);
    // Neither address is https, so both are refused with an error before anything is sent. A cycle
    // without probes counts as connected, and so a wrong list cannot block the scene start below.
    auto* o = Make({"http://plain.test/", "file:///etc/hostname"});
    tw.Step();
    EXPECT_TRUE(fake.sent().empty());
    EXPECT_TRUE(o->connected);
    EventManager::Call<Events::Core::Init>();
    tw.Step();
    EXPECT_TRUE(o->CanStartGame());
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "is not https"));
}

class NoInternetOverlayNotRequiredTest : public NoInternetOverlayTest {
  protected:
    NoInternetOverlayNotRequiredTest() : NoInternetOverlayTest(false) {}
};

TEST_F(NoInternetOverlayNotRequiredTest, NeverProbes) {
    FakeHttpClient fake;
    Engine::Platform::SetHttp(&fake);
    auto* o = Make({"https://a.test/"});
    tw.StepSeconds(30);
    // Even a scene start, the moment that shows the overlay when offline, must leave the screen
    // free.
    EventManager::Call<Events::Core::Init>();
    tw.Step();
    EXPECT_TRUE(fake.sent().empty());
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(o->CanStartGame());
}

}  // namespace
