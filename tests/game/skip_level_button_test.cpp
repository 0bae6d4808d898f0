// The race overlay's skip button in a real race: the advert request all but freezes the race,
// a failed advert lets it run on, a watched one wins the level.
#include "framework/common_ui/skip_level_button.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "framework/core/ads/ad_config.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ads/test_ad_provider_interface.h"
#include "tests/game/race_fixture.h"

namespace {

using Provider = TestAdProviderInterface;
using State = GameManager::State;

// Sets up a race with a road, a player, a test advert provider and the skip button, and counts the
// wins raised.
class SkipLevelButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Platform::SetHaptics(&haptics);
        Engine::Node* adNode = race.world().CreateNode("Ads");
        ads = adNode->AddComponent<Provider>();
        adNode->AddComponent<AdConfig>();
        adNode->AddComponent<AdManager>();
        Engine::Node* skip = race.world().CreateNode("SkipButton");
        button = skip->AddComponent<Engine::Button>();
        // The skip component shares a node with the plain button, so the tests can work it through
        // the button's Press.
        skip->AddComponent<SkipLevelButton>();
        EventManager::AddListener<Events::Progression::Win>(race.managers, [this] { ++wins; });
        race.AddGround("road", -20, 400);
        player = race.AddPlayer("R");
        race.StepSeconds(0.1);  // the advert manager loads its rewarded zones
    }
    // A test may end while the race is slowed, and the time scale is static, so it is put back
    // here. The haptics pointer is cleared because the fake dies with this fixture.
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        Engine::Platform::SetHaptics(nullptr);
    }
    State state() const { return GameManager::instance->state; }
    float PlayerZ() const { return player->node()->position().z; }

    ::Test::RaceFixture race;
    Engine::FakeHaptics haptics;
    Provider* ads = nullptr;
    Engine::Button* button = nullptr;
    Vehicle* player = nullptr;
    int wins = 0;
};

TEST_F(SkipLevelButtonTest, AFailedAdvertRestoresTheTimeScaleAndTheRaceRunsOn) {
    ads->SetMode(Provider::Request::REWARDED_SHOW, {Provider::Behaviour::FAIL});
    race.StartRace();
    race.StepSeconds(0.5);
    button->Press();
    // Checked before any step: the slowdown begins within the press, ahead of the advert's answer.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), SkipLevelButton::AD_REQUEST_TIME_SCALE);
    race.StepSeconds(0.1);
    EXPECT_EQ(ads->CountCalls("ShowRewardedAd"), 1u);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(state(), State::PLAYING);
    const float z = PlayerZ();
    race.StepSeconds(1);
    // More than one unit in a second shows real motion; a race left almost frozen would fail here.
    EXPECT_GT(PlayerZ(), z + 1);
    EXPECT_EQ(wins, 0);
}

TEST_F(SkipLevelButtonTest, AWatchedAdvertWinsTheLevel) {
    race.StartRace();
    // No behaviour is set for the provider, so its default applies, an advert watched to the end.
    button->Press();
    race.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(state(), State::WON);
}

TEST_F(SkipLevelButtonTest, OutsideTheRaceThePressDoesNothing) {
    // Init without Start leaves the game outside the race, so the press must neither slow time nor
    // ask for an advert.
    race.Raise<Events::Core::Init>();
    button->Press();
    race.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ads->CountCalls("ShowRewardedAd"), 0u);
    EXPECT_EQ(wins, 0);
}

}  // namespace
