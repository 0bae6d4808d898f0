/*
 * Drives the game manager with raised events, taps and the back key, and checks the state it ends
 * up in and the events it sends in return. The fixture listens on the managers' node and counts
 * wins, starts and requests to go to the background, while a fake records the vibrations. The
 * tests raise Core::Init first where they need the manager ready to play.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "tests/game/race_fixture.h"

using namespace Engine;
using State = GameManager::State;

class GameManagerTest : public ::testing::Test {
  protected:
    ::Test::RaceFixture race;
    FakeHaptics haptics;
    int wins = 0;
    int starts = 0;
    int backgrounds = 0;
    // Starts with values no skipped level gives, so the zeros and the false checked later can only
    // have come from a received event.
    Events::Progression::Win lastWin{9, true, 9};

    void SetUp() override {
        Platform::SetHaptics(&haptics);
        EventManager::AddListener<Events::Progression::Win>(
            race.managers, [this](const Events::Progression::Win& w) {
                ++wins;
                lastWin = w;
            });
        EventManager::AddListener<Events::Progression::Start>(race.managers, [this] { ++starts; });
        race.world().sendToBackgroundHandler = [this] { ++backgrounds; };
    }
    // The platform holds a plain pointer to the fixture's fake, so it is cleared before the fake
    // is destroyed.
    void TearDown() override { Platform::SetHaptics(nullptr); }
    State state() const { return GameManager::instance->state; }
};

TEST_F(GameManagerTest, EventsMoveTheStateWithoutLookingBack) {
    EXPECT_EQ(state(), State::NONE);
    race.Raise<Events::Core::PreInit>();
    EXPECT_EQ(state(), State::LOADING);
    race.Raise<Events::Core::Init>();
    // Init moves two separate fields: `state` to READY_TO_PLAY and `gameState` to EDITOR.
    // FinishEditing then moves `gameState` on to RACE.
    EXPECT_EQ(state(), State::READY_TO_PLAY);
    EXPECT_EQ(GameManager::instance->gameState, GameManager::GameState::EDITOR);
    race.Raise<Events::Game::FinishEditing>();
    EXPECT_EQ(GameManager::instance->gameState, GameManager::GameState::RACE);
    race.Raise(Events::Progression::Fail(0, true));
    EXPECT_EQ(state(), State::FAILED);
    race.Raise<Events::Progression::Revive>();
    EXPECT_EQ(state(), State::PLAYING);
    race.Raise(Events::Progression::Win());
    EXPECT_EQ(state(), State::WON);
    race.Raise(Events::Progression::Fail());
    EXPECT_EQ(state(), State::FAILED);  // no transition checks where it comes from
}

TEST_F(GameManagerTest, ATapStartsOnlyWhileReadyToPlay) {
    race.Raise<Events::Core::Init>();
    race.tw.Tap(Vector2(100, 100));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(state(), State::PLAYING);
    // Of three taps only the first may raise Start: this one comes while PLAYING and the last
    // after the win.
    race.tw.Tap(Vector2(100, 100));
    race.Raise(Events::Progression::Win());
    race.tw.Tap(Vector2(100, 100));
    EXPECT_EQ(starts, 1);
}

TEST_F(GameManagerTest, SkipLevelWinsWithNothingAndVibratesOnce) {
    race.Raise<Events::Core::Init>();
    race.Raise<Events::Progression::Start>();
    race.Raise<Events::Progression::SkipLevel>();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(lastWin.reward, 0);
    EXPECT_FALSE(lastWin.perfect);
    EXPECT_EQ(lastWin.perfectReward, 0);
    // One call in all, so the skip and the win it causes do not each vibrate.
    ASSERT_EQ(haptics.calls().size(), 1u);
    EXPECT_TRUE(haptics.calls()[0].waveform);
}

TEST_F(GameManagerTest, BackKeyNobodyTakesSendsTheGameToTheBackground) {
    race.Raise<Events::Core::Init>();
    race.tw.PressKey(KeyCode::Escape);
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(state(), State::READY_TO_PLAY);
}
