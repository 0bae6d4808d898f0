// The game's UI manager on the real screen templates and progression managers, on the virtual
// clock: which screens each phase shows, when a tap may start the race, where the back key goes,
// the bonus badge, challenge wins and revives.
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/core/events/events.h"
#include "game/state/game_manager.h"
#include "tests/framework/progression/progression_fixture.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

// Sets the real UiManager template beside the managers of the base fixture. The tests raise
// progression events or call the manager directly, then read its stack and the state of its nodes.
// The two can differ: a hidden screen leaves the stack at once, but its node may stay active until
// its fade ends.
class UiManagerTest : public ProgressionTest::Fixture {
  protected:
    // The managers are launched first, since the game manager and both listeners are attached to
    // their node.
    void SetUp() override {
        Launch();
        game = managers->AddComponent<GameManager>();
        root = Instantiate(Resources::Load("Game/UiManager"));
        ASSERT_NE(root, nullptr);
        ui = root->GetComponent<UiManager>();
        ASSERT_NE(ui, nullptr);
        // Both listeners write to one list, so a test can check the order of the events as well as
        // their number.
        EventManager::AddListener<Events::UI::WorldOccluded>(
            managers, [this] { occlusions.push_back("occluded"); });
        EventManager::AddListener<Events::UI::WorldNoLongerOccluded>(
            managers, [this] { occlusions.push_back("clear"); });
    }

    // Names from the oldest screen to the newest, skipping empty entries. Tests compare the whole
    // list, so the order in which screens were shown matters.
    Strings Stack() const {
        Strings names;
        for (const auto& e : ui->stack)
            if (e) names.push_back(e->node()->name());
        return names;
    }
    bool OnStack(const std::string& name) const {
        const Strings s = Stack();
        return std::find(s.begin(), s.end(), name) != s.end();
    }
    Node* Screen(const std::string& path) const { return root->Find("Canvas/" + path); }
    // A path that finds no node counts as not visible.
    bool Visible(const std::string& path) const {
        Node* n = Screen(path);
        return n && Ui::IsActive(n);
    }
    // The override needs a running scene to be set in and a further scene change to take effect,
    // hence NextScene before and after it.
    void BeginBonusLevel() {
        NextScene();
        levels->_OverrideLevel(Events::Progression::LevelType::BONUS, 1);
        NextScene();
        ASSERT_TRUE(levels->IsBonusLevel());
    }
    // The index counts from zero: index 2 is the challenge that the manager later calls number 3.
    void BeginChallenge(int32_t index) {
        NextScene();
        challenges->StartChallenge(index);
        NextScene();
        ASSERT_TRUE(challenges->IsAnyChallengeActive());
    }
    // Raises the event a real start raises; its listeners have run when this returns, so tests may
    // check the stack on the next line.
    void Start() { EventManager::Call<Events::Progression::Start>(); }

    GameManager* game = nullptr;
    Node* root = nullptr;
    UiManager* ui = nullptr;
    Strings occlusions;
};

TEST_F(UiManagerTest, ACommonLevelWaitsWithTheStartMenuNumberBarScoreAndCounters) {
    NextScene();
    EXPECT_EQ(UiManager::instance.Get(), ui);
    EXPECT_EQ(UiManagerBase::main.Get(), ui);
    EXPECT_EQ(Stack(), (Strings{"StartMenu", "LevelNumberIndicator", "ProgressBar", "ScoreGroup"}));
    EXPECT_TRUE(Visible("Inventory/Gems"));
    EXPECT_TRUE(Visible("Inventory/Keys"));
    EXPECT_FALSE(ui->wasBonusLevel);
    EXPECT_FALSE(ui->wasChallenge);
    EXPECT_FALSE(ui->levelOver);
}

// Brackets the half second from both sides: at 0.4 s the menu must be missing, at 0.6 s present.
TEST_F(UiManagerTest, AStartedRaceSwapsTheStartMenuForTheInGameMenuHalfASecondLater) {
    NextScene();
    Start();
    EXPECT_FALSE(OnStack("StartMenu"));
    tw.StepSeconds(0.4);
    EXPECT_FALSE(OnStack("InGameMenu"));
    tw.StepSeconds(0.2);
    EXPECT_TRUE(OnStack("InGameMenu"));
    // The start menu has left the front of the list and the in-game menu has joined at the end;
    // the three between keep their places.
    EXPECT_EQ(Stack(),
              (Strings{"LevelNumberIndicator", "ProgressBar", "ScoreGroup", "InGameMenu"}));
}

TEST_F(UiManagerTest, TheInGameMenuStaysAwayWhenTheRaceEndedWithinHalfASecond) {
    NextScene();
    Start();
    EventManager::Call(Events::Progression::Fail(0, true));
    // Past the 0.5 s at which the in-game menu is due, but short of the 0.6 s at which the fail
    // menu comes.
    tw.StepSeconds(0.55);
    EXPECT_FALSE(OnStack("InGameMenu"));
}

TEST_F(UiManagerTest, ABonusLevelShowsTheBadgeAndScoreAndNeverTheInGameMenu) {
    BeginBonusLevel();
    EXPECT_TRUE(ui->wasBonusLevel);
    EXPECT_EQ(Stack(), (Strings{"ScoreGroup"}));
    EXPECT_TRUE(Visible("Inventory/Gems"));
    EXPECT_FALSE(Visible("Inventory/Keys"));
    // The badge comes a moment after the level has loaded, which is why the stack above holds the
    // score alone.
    tw.StepSeconds(0.25);
    EXPECT_TRUE(OnStack("BonusLevelGroup"));
    Start();
    // Twice the delay of the in-game menu, so its absence is no matter of timing.
    tw.StepSeconds(1.0);
    EXPECT_FALSE(OnStack("InGameMenu"));
    EXPECT_FALSE(OnStack("StartMenu"));
    // Now 0.25 + 1.0 + 1.2 = 2.45 s into the level, past the 2.2 s at which the badge is taken
    // away.
    tw.StepSeconds(1.2);
    EXPECT_FALSE(OnStack("BonusLevelGroup"));
    EXPECT_TRUE(ui->bonusLevelIndicatorDisappeared);
}

TEST_F(UiManagerTest, AWinTakesTheBonusBadgeAwayAndTheBadgeRoutineLeavesItAlone) {
    BeginBonusLevel();
    tw.StepSeconds(0.5);
    ASSERT_TRUE(OnStack("BonusLevelGroup"));
    EventManager::Call(Events::Progression::Win());
    EXPECT_FALSE(OnStack("BonusLevelGroup"));
    EXPECT_FALSE(Visible("BonusLevelGroup"));
    EXPECT_TRUE(ui->bonusLevelIndicatorDisappeared);
    EXPECT_TRUE(OnStack("BonusWinMenu"));
    EXPECT_FALSE(OnStack("WinMenu"));
    // Shown again by hand: the routine's own hide, due 2.2 s in, must not take it.
    ui->Show("BonusLevelGroup", false, false);
    // Brings the level to 2.5 s, beyond the moment of the routine's own hide.
    tw.StepSeconds(2.0);
    EXPECT_TRUE(OnStack("BonusLevelGroup"));
}

TEST_F(UiManagerTest, ACommonWinFlashesAndShowsTheWinMenuWithTheRecordAndTheCounters) {
    NextScene();
    Start();
    tw.StepSeconds(0.6);
    // Hidden by hand first, so that seeing the keys after the win proves that the win itself shows
    // them.
    ui->Hide("Inventory/Keys", false, false);
    EventManager::Call(Events::Progression::Win(20, true, 5));
    EXPECT_TRUE(ui->levelOver);
    // The win clears the race screens in the same call, with no frame stepped between.
    EXPECT_EQ(Stack(), (Strings{"WinMenu"}));
    EXPECT_TRUE(Visible("Inventory/Gems"));
    EXPECT_TRUE(Visible("Inventory/Keys"));
    auto* flash = Screen("Flash")->GetComponent<CanvasGroup>();
    EXPECT_TRUE(Ui::IsActive(flash->node()));
    // The flash begins at three quarters of full strength at once; within 0.35 s it has faded to
    // nothing and its node is switched off.
    EXPECT_FLOAT_EQ(flash->alpha, 0.75f);
    tw.StepSeconds(0.35);
    EXPECT_FALSE(Ui::IsActive(flash->node()));
    EXPECT_FLOAT_EQ(flash->alpha, 0.0f);
}

TEST_F(UiManagerTest, AFailShowsTheFailMenuAfterSixTenthsAndARevivePutsTheRaceBack) {
    NextScene();
    Start();
    tw.StepSeconds(0.6);
    EventManager::Call(Events::Progression::Fail(40, true));
    // The race screens go at once, while the menu waits for 0.6 s: it is missing at 0.5 s and
    // there at 0.65 s. The stack is empty in between.
    EXPECT_EQ(Stack(), Strings{});
    tw.StepSeconds(0.5);
    EXPECT_FALSE(OnStack("FailMenu"));
    // Nothing of the race screen is left to show through the menu as it fades in.
    for (const char* hud : {"InGameMenu", "LevelNumberIndicator", "ProgressBar", "ScoreGroup"})
        EXPECT_FALSE(Visible(hud)) << hud;
    tw.StepSeconds(0.15);
    EXPECT_TRUE(OnStack("FailMenu"));
    EventManager::Call<Events::Progression::Revive>();
    // A revive shows the in-game menu first and without the half-second wait, so the order differs
    // from that of a started race, where it comes last.
    EXPECT_EQ(Stack(),
              (Strings{"InGameMenu", "LevelNumberIndicator", "ProgressBar", "ScoreGroup"}));
}

// The fail menu's banner carries the number of the level lost, popped in on its badge.
TEST_F(UiManagerTest, TheFailMenuShowsTheLostLevelsNumberOnItsBadge) {
    NextScene();
    Start();
    tw.StepSeconds(0.6);
    EventManager::Call(Events::Progression::Fail(0, true));
    // Allows 0.6 s for the menu to come and the rest for the number to pop in.
    tw.StepSeconds(1.5);
    ASSERT_TRUE(OnStack("FailMenu"));
    Node* number = Screen("FailMenu/Banner/Texts/LevelNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(Ui::IsActive(number));
    EXPECT_EQ(number->GetComponent<Text>()->text, "1");
    // lossyScale takes in the scale of the parents too, so a badge that has not grown yet would
    // fail here.
    EXPECT_GT(number->lossyScale().x, 0.5f);
}

TEST_F(UiManagerTest, AChallengeWaitsWithItsOwnStartMenuAndAReviveThereBringsNoInGameMenu) {
    BeginChallenge(2);
    EXPECT_TRUE(ui->wasChallenge);
    EXPECT_EQ(Stack(), (Strings{"ProgressBar"}));
    EXPECT_FALSE(Visible("Inventory/Keys"));
    // Only the latest event counts here, since the scene changes in BeginChallenge may have raised
    // others before it.
    EXPECT_EQ(occlusions.back(), "clear");
    tw.StepSeconds(0.35);
    EXPECT_TRUE(OnStack("ChallengeStartMenu"));
    Start();
    EXPECT_FALSE(OnStack("ChallengeStartMenu"));
    EventManager::Call(Events::Progression::Fail(0, true));
    tw.StepSeconds(0.7);
    ASSERT_TRUE(OnStack("FailMenu"));
    EventManager::Call<Events::Progression::Revive>();
    EXPECT_FALSE(OnStack("FailMenu"));
    EXPECT_FALSE(OnStack("InGameMenu"));
    EXPECT_TRUE(OnStack("LevelNumberIndicator"));
}

TEST_F(UiManagerTest, AChallengeWinStoresItsNumberAndTheNextLevelOpensTheChallengesMenu) {
    BeginChallenge(2);
    Start();
    EventManager::Call(Events::Progression::Win());
    // Stored as a number counted from one, so index 2 becomes 3.
    EXPECT_EQ(ui->challengeToShowAfterSceneLoad, 3);
    // With its try over, the challenge ends at the next scene change, as checked further down.
    EXPECT_TRUE(challenges->GetActiveChallenge()->IsTryOver());
    EXPECT_TRUE(OnStack("WinMenu"));
    EXPECT_FALSE(Visible("Inventory/Gems"));  // a challenge's win pays no gems
    // Leaves only the events of the coming scene change for the last check.
    occlusions.clear();
    NextScene();
    EXPECT_FALSE(challenges->IsAnyChallengeActive());
    // Back to -1, which stands for no challenge to show, so the request is used up by one scene.
    EXPECT_EQ(ui->challengeToShowAfterSceneLoad, -1);
    EXPECT_TRUE(OnStack("ChallengesMenu"));
    EXPECT_FALSE(OnStack("StartMenu"));
    EXPECT_FALSE(OnStack("LevelNumberIndicator"));
    EXPECT_FALSE(Visible("Inventory/Keys"));
    EXPECT_EQ(occlusions, (Strings{"occluded"}));
}

TEST_F(UiManagerTest, ATapMayStartTheRaceOnlyWhileNothingButWaitingScreensIsShown) {
    // Either of these two screens on the stack keeps a tap from starting the race, as the progress
    // bar case shows. They are turned off before the scene change, so the new level comes up
    // without them.
    ui->hasProgressBar = false;
    ui->hasScoreGroup = false;
    NextScene();
    struct Case {
        const char* what;
        Strings extra;
        bool canStart;
    };
    // Each row adds its screens to the start menu and the level number, which are on the stack
    // throughout the loop.
    const Case cases[] = {
        {"start menu and level number", {}, true},
        {"with the settings menu", {"SettingsMenu"}, false},
        {"with the message box", {"MessageBox"}, false},
        {"with the progress bar", {"ProgressBar"}, false},
        {"with the bonus badge and the challenge start menu",
         {"BonusLevelGroup", "ChallengeStartMenu"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : c.extra) ui->Show(name, false, false);
        EXPECT_EQ(ui->CanStartGame(), c.canStart);
        // Takes away what the case added, so the next one begins from the same two screens.
        for (const std::string& name : c.extra) ui->Hide(name, false, false);
    }
    ui->Hide("StartMenu", false, false);
    ui->Hide("LevelNumberIndicator", false, false);
    // An empty stack is a case of its own: with no screen in the way, a tap may start.
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(ui->CanStartGame());
}

TEST_F(UiManagerTest, TheBackKeyGoesToTheNewestScreenThatTakesIt) {
    NextScene();
    EXPECT_FALSE(ui->HandleBackButtonPress());  // the start menu and the rest let it pass
    ui->Invoke("ShowMessage", {std::string("No video right now")});
    EXPECT_EQ(Screen("MessageBox/Box/Text")->GetComponent<Text>()->text, "No video right now");
    ASSERT_EQ(Stack().back(), "MessageBox");
    // True means that a screen used the key up; false leaves it to the game state, which then
    // sends the game to the background.
    EXPECT_TRUE(ui->HandleBackButtonPress());
    EXPECT_FALSE(OnStack("MessageBox"));
    EXPECT_TRUE(OnStack("StartMenu"));
    EXPECT_FALSE(ui->HandleBackButtonPress());
    ui->Invoke("OnAdRequested");
    EXPECT_TRUE(ui->HandleBackButtonPress());  // nothing leaves while an advert loads
    EXPECT_TRUE(OnStack("WaitOverlay"));
}

TEST_F(UiManagerTest, MenusReachedByNameSwapWithTheStartMenu) {
    NextScene();
    ui->Invoke("ShowSettingsMenu");
    // Opening the settings takes away the start menu and the level number but leaves the bar and
    // the score.
    EXPECT_EQ(Stack(), (Strings{"ProgressBar", "ScoreGroup", "SettingsMenu"}));
    ui->Invoke("HideSettingsMenu");
    // The two come back at the end of the list, so the order is no longer that of a freshly loaded
    // level.
    EXPECT_EQ(Stack(), (Strings{"ProgressBar", "ScoreGroup", "StartMenu", "LevelNumberIndicator"}));
    ui->Invoke("ShowChallengesMenu");
    EXPECT_TRUE(OnStack("ChallengesMenu"));
    EXPECT_FALSE(Visible("Inventory/Keys"));
    tw.StepSeconds(0.3);  // the start menu has faded out
    ui->Invoke("HideChallengesMenu");
    EXPECT_FALSE(OnStack("ChallengesMenu"));
    EXPECT_TRUE(OnStack("StartMenu"));
    EXPECT_TRUE(Visible("Inventory/Keys"));
    // Exactly one pair, from the challenges menu: opening and closing the settings raised neither
    // event.
    EXPECT_EQ(occlusions, (Strings{"occluded", "clear"}));
    ui->Invoke("OnAdRequested");
    EXPECT_TRUE(OnStack("WaitOverlay"));
    ui->Invoke("OnAdRequestOver");
    EXPECT_FALSE(OnStack("WaitOverlay"));
    tw.StepSeconds(0.1);  // a fade at speed 2.5 lasts 0.08 s
    EXPECT_FALSE(Visible("WaitOverlay"));
    ui->Invoke("ShowChallengeAfterSceneLoad", {int32_t{7}});
    EXPECT_EQ(ui->challengeToShowAfterSceneLoad, 7);
    // A name that matches no method is reported in the log and does not stop the game.
    ui->Invoke("MarqueeShow");
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "UI method \"MarqueeShow\" not found"));
}

TEST_F(UiManagerTest, TheGameStateAsksItBeforeATapStartsAndBeforeTheBackKeyLeaves) {
    int backgrounds = 0;
    // Counts the requests to leave, which shows whether the back key got past the UI.
    tw.world().sendToBackgroundHandler = [&backgrounds] { ++backgrounds; };
    NextScene();
    const Vector2 middle(Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f);
    tw.Tap(middle);  // the progress bar and score are up: only the race button starts
    EXPECT_EQ(game->state, GameManager::State::READY_TO_PLAY);
    ui->Invoke("ShowMessage", {std::string("Store unavailable")});
    // The first press closes the message and goes no further; the second finds no screen that
    // takes it and reaches the handler.
    tw.PressKey(KeyCode::Escape);
    EXPECT_EQ(backgrounds, 0);
    EXPECT_FALSE(OnStack("MessageBox"));
    tw.PressKey(KeyCode::Escape);
    EXPECT_EQ(backgrounds, 1);

    // The same tap at the same point now starts the race, because neither screen is on the stack
    // of the new level.
    ui->hasProgressBar = false;
    ui->hasScoreGroup = false;
    NextScene();
    tw.Tap(middle);
    EXPECT_EQ(game->state, GameManager::State::PLAYING);
}

}  // namespace
