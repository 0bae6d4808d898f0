/*
 * Runs the win menu prefab through simulated time and checks what it shows, pays and opens after a
 * win. The fixture sets up the managers, puts the prefab on a canvas, and records gem analytics,
 * opened URIs and End events. A test sends a Win record, hands the same kind of record to OnShow,
 * then steps the world to just before and just after a delay and reads nodes by path. The Win
 * event has to go out before OnShow, because the managers must have counted the win by then. The
 * offer fixture adds a run of wins up to level 6, where the offer falls due.
 */
#include "framework/common_ui/win_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/platform/platform.h"
#include "framework/core/config/app.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/progression/offer_manager.h"
#include "tests/framework/common_ui/inventory_fixture.h"

namespace {

using WinRecord = Events::Progression::Win;

// The shipped menu template on a canvas, with the offer manager, the scene transition (which
// restarts the game scene at once, having no overlay to fade), a recording analytics facility
// and a fake URI opener.
class WinMenuTest : public InventoryTest::Fixture {
  protected:
    void BeforeLoad() override {
        Fixture::BeforeLoad();
        offers = managers->AddComponent<OfferManager>();
        managers->AddComponent<SceneTransitionManager>();
    }
    void SetUp() override {
        // The fakes go in before the base SetUp, so whatever startup sends or opens already
        // reaches them.
        Engine::Platform::SetAnalytics(&analytics);
        Engine::Platform::SetUriOpener(&opener);
        // The opener accepts the schemes a default AppConfig allows. One offer test narrows this
        // list to make the app link fail.
        opener.SetAllowedSchemes(AppConfig{}.AllowedUriSchemes());
        Fixture::SetUp();
        EventManager::AddListener<Events::Core::End>(managers, [this] { ++ends; });
        Engine::Node* canvas = tw.world().CreateNode("MenuCanvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        menuNode = Engine::Instantiate(Engine::Resources::Load("UI/WinMenu"), canvas);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use menuNode and
        // menu without checking them.
        ASSERT_NE(menuNode, nullptr);
        menu = menuNode->GetComponent<WinMenu>();
        ASSERT_NE(menu, nullptr);
        // Far above the menu, so the gems are still in flight while a test looks at them.
        effects->gemForceFieldsParent->SetPosition({0, 1e5f, 0});
        // The menu starts inside a running scene. Clearing the recorder last leaves only events
        // that the test itself causes.
        NextScene();
        tw.Step();
        analytics.Clear();
    }
    // The base tears down while the fakes are still installed. The platform pointers are then
    // reset, since the fakes are members that die with the fixture.
    void TearDown() override {
        Fixture::TearDown();
        Engine::Platform::SetAnalytics(nullptr);
        Engine::Platform::SetUriOpener(nullptr);
    }

    // The level was won and the level manager has moved on, as on a real win.
    void ShowAfterWin(const WinRecord& win) {
        EventManager::Call(win);
        menu->OnShow(std::any(win));
    }
    // Wins scenes until the player stands at that common level (bonus levels come in between).
    void PlayUpTo(int32_t level) {
        // The last NextScene starts the level that was reached, so it can be won next. Resetting
        // ends drops the scene ends counted on the way here.
        while (levels->GetCommonLevelNumber() < level) {
            NextScene();
            EventManager::Call(WinRecord());
        }
        NextScene();
        ends = 0;
    }
    Engine::Node* At(const char* path) const { return menuNode->Find(path); }
    // A missing node counts as inactive, and an active node under an inactive parent does too.
    bool Active(const char* path) const { return At(path) && At(path)->activeInHierarchy(); }
    std::string TextAt(const char* path) const {
        const auto* text = At(path) ? At(path)->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // The path must name an existing node with a Button.
    void Press(const char* path) { At(path)->GetComponent<Engine::Button>()->Press(); }
    // The gem rewards sent to analytics, as (item, amount).
    std::vector<std::pair<std::string, int>> Earned() const {
        std::vector<std::pair<std::string, int>> out;
        // Events keep the order they were sent in, so comparing the whole list also shows that
        // nothing was paid twice.
        for (const auto& e : analytics.events())
            if (e.kind == Engine::AnalyticsEventKind::Resource)
                out.emplace_back(e.name, static_cast<int>(e.value));
        return out;
    }
    int Particles() const {
        int n = 0;
        // Counts live particles over all gem systems, so the sum drops as gems arrive at the
        // counter.
        for (const auto& s : effects->gemParticleSystems) n += s->particleCount();
        return n;
    }

    Engine::RecordingAnalytics analytics;
    Engine::FakeUriOpener opener;
    OfferManager* offers = nullptr;
    Engine::Node* menuNode = nullptr;
    WinMenu* menu = nullptr;
    // End events since the last reset, which the tests read as scene restarts.
    int ends = 0;
};

TEST_F(WinMenuTest, AWinWithoutRewardShowsTheNextButtonAfterNineTenthsOfASecondAndItRestartsOnce) {
    ShowAfterWin(WinRecord(0, false, 0));
    EXPECT_EQ(TextAt("Banner/Texts/Text"), "Level\nComplete");
    EXPECT_EQ(TextAt("Banner/Texts/LevelNumber"), "1");
    // OnShow fills in the texts at once, while their node is still hidden, so they can be read
    // before the banner appears.
    EXPECT_FALSE(Active("Banner/Texts"));
    tw.StepSeconds(0.55);
    EXPECT_TRUE(Active("Banner/Texts"));
    EXPECT_FLOAT_EQ(At("Banner")->localScale().x, 1.0f);
    // 0.55 + 0.3 = 0.85 s, still short of the 0.9 s delay; the next step reaches 0.95 s.
    tw.StepSeconds(0.3);
    EXPECT_FALSE(Active("NextButton"));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(Active("NextButton"));
    EXPECT_FALSE(Active("RewardButton"));
    EXPECT_FALSE(Active("InstagramOffer"));  // not due before level 6

    // The second press comes before any step and must be ignored. The 3 s wait further down shows
    // that no late restart follows either.
    Press("NextButton");
    Press("NextButton");
    tw.Step();
    EXPECT_EQ(ends, 1);
    tw.StepSeconds(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(WinMenuTest, APerfectRewardShowsItsBadgeAndPaysTwentyFiveGemsWithThirtyAndFiveParticles) {
    // 20 gems for the level, a perfect run, and 5 more for being perfect. The badge must appear
    // between 0.35 and 0.45 s.
    ShowAfterWin(WinRecord(20, true, 5));
    tw.StepSeconds(0.35);
    EXPECT_FALSE(Active("Perfect"));
    tw.StepSeconds(0.1);
    EXPECT_TRUE(Active("Perfect"));
    EXPECT_EQ(TextAt("Perfect/Reward/Text"), "+5");
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Active("RewardButton"));
    EXPECT_FALSE(Active("NextButton"));
    EXPECT_EQ(TextAt("RewardButton/Text"), "20");

    const int32_t before = gems->GetGemCount();
    Press("RewardButton");
    Press("RewardButton");
    // The whole 20 + 5 is credited on the first press, before a single gem lands, and the second
    // press adds nothing. Analytics gets one entry of 25, not two.
    EXPECT_EQ(gems->GetGemCount(), before + 25);
    EXPECT_EQ(Earned(), (std::vector<std::pair<std::string, int>>{{"LevelReward", 25}}));
    tw.StepSeconds(0.5);
    // System 0 starts at the reward button and system 1 at the badge, so each part of the payout
    // flies from where it was shown.
    EXPECT_EQ(effects->gemParticleSystems[0]->node()->position().x,
              At("RewardButton")->position().x);
    // The badge is still settling from its pop-in, so its point moves a little.
    EXPECT_NEAR(effects->gemParticleSystems[1]->node()->position().x,
                At("Perfect/Reward")->position().x, 2);
    // 30 from the button plus 5 from the badge. The 30 is not the gem amount: the first challenge
    // win pays 15 and shows 30 as well.
    EXPECT_EQ(Particles(), 35);  // none reached the counter yet

    // The scene restarts 1.6 s after the payout.
    tw.StepSeconds(1.05);
    // 0.5 + 1.05 = 1.55 s after the press; the next step makes it 1.65 s.
    EXPECT_EQ(ends, 0);
    tw.StepSeconds(0.1);
    EXPECT_EQ(ends, 1);
    // Landing gems are only a visual effect, so the count has not moved since the press.
    EXPECT_EQ(gems->GetGemCount(), before + 25);
}

TEST_F(WinMenuTest, AReplayedChallengeSaysSoAndRestartsAfterOnePointSevenSecondsWithoutAnyButton) {
    // Winning the same challenge twice makes the second win a replay. The last pass starts no new
    // scene, so that finished replay is still current when the menu opens.
    for (int attempt = 0; attempt < 2; ++attempt) {
        challenges->StartChallenge(2);
        NextScene();
        EventManager::Call(WinRecord(0, false, 0));
        challenges->SetTryOver();
        if (attempt == 0) NextScene();
    }
    ASSERT_FALSE(challenges->WasCurrentChallengeFinishedForFirstTime());
    ends = 0;
    // The record carries 10 gems and a perfect bonus, yet a replay shows and pays none of it.
    // OnShow is called directly because the loop has already sent the Win event.
    menu->OnShow(std::any(WinRecord(10, true, 5)));
    EXPECT_EQ(TextAt("Banner/Texts/Text"), "Challenge\nComplete");
    // Challenges are counted from 0 in code and from 1 on screen, so challenge 2 reads "3".
    EXPECT_EQ(TextAt("Banner/Texts/LevelNumber"), "3");
    tw.StepSeconds(1.65);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(Active("RewardButton"));
    EXPECT_FALSE(Active("NextButton"));
    EXPECT_FALSE(Active("Perfect"));
    tw.StepSeconds(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Earned().empty());
}

TEST_F(WinMenuTest, AFirstChallengeWinPaysAsAChallengeRewardWithoutBadgeOrOffer) {
    // Level 7 is past the point where the offer falls due. ShouldShowInstagramOffer still answers
    // true below, so it is the challenge that keeps the offer hidden.
    PlayUpTo(7);
    challenges->StartChallenge(0);
    NextScene();
    ShowAfterWin(WinRecord(10, true, 5));
    tw.StepSeconds(1);
    EXPECT_FALSE(Active("Perfect"));
    EXPECT_FALSE(Active("InstagramOffer"));
    EXPECT_TRUE(offers->ShouldShowInstagramOffer());
    Press("RewardButton");
    // 10 + 5 = 15: the perfect bonus is paid although no badge is shown, and the entry has its own
    // name to tell it from a level reward.
    EXPECT_EQ(Earned(), (std::vector<std::pair<std::string, int>>{{"ChallengeReward", 15}}));
    tw.StepSeconds(0.5);
    EXPECT_EQ(Particles(), 30);
}

// Starts each test at level 6, the first level whose win brings up the offer.
class WinMenuOfferTest : public WinMenuTest {
  protected:
    void SetUp() override {
        WinMenuTest::SetUp();
        PlayUpTo(6);
    }
    // Wins level 6 and lets the offer come up.
    void ShowOffer() {
        ShowAfterWin(WinRecord(0, false, 0));
        // 0.75 s is just before the offer's 0.8 s delay and 0.85 s just after it. Times in the
        // tests that call this count on from there.
        tw.StepSeconds(0.75);
        ASSERT_FALSE(Active("InstagramOffer"));
        tw.StepSeconds(0.1);
        ASSERT_TRUE(Active("InstagramOffer"));
    }
    // Both links carry the account name of a default AppConfig. The app link is tried first and
    // the web page is the fallback.
    const std::string app = "instagram://user?username=tessel_games";
    const std::string page = "https://www.instagram.com/tessel_games";
};

TEST_F(WinMenuOfferTest,
       TheOfferComesAtEightTenthsOfASecondAdvancesItsScheduleAndLeavesTheNextButton) {
    ShowOffer();
    // Showing the offer is enough to move its next try to level 21; no button has been pressed
    // yet.
    EXPECT_EQ(offers->GetNextInstagramOfferTryLevel(), 21);
    tw.StepSeconds(0.1);
    EXPECT_TRUE(Active("NextButton"));
    tw.StepSeconds(5);
    EXPECT_EQ(ends, 0);  // only the buttons leave the menu
}

TEST_F(WinMenuOfferTest,
       AcceptingOpensTheAppPaysFiftyGemsAfterAThirdOfASecondAndFallsBackToTheWebPage) {
    ShowOffer();
    const int32_t before = gems->GetGemCount();
    Press("InstagramOffer/Panel/AcceptButton");
    Press("InstagramOffer/Panel/AcceptButton");
    // Two presses give one design event and one opened link, so a double tap cannot be paid twice.
    EXPECT_EQ(analytics.designNames(), std::vector<std::string>{"Social:Instagram"});
    EXPECT_EQ(opener.opened(), std::vector<std::string>{app});
    // The offer stops being due at the press, before the gems arrive.
    EXPECT_FALSE(offers->IsInstagramOfferDue());
    tw.StepSeconds(0.25);
    EXPECT_EQ(gems->GetGemCount(), before);
    tw.StepSeconds(0.1);
    EXPECT_EQ(gems->GetGemCount(), before + 50);
    EXPECT_EQ(Earned(), (std::vector<std::pair<std::string, int>>{{"Social", 50}}));
    EXPECT_EQ(effects->gemParticleSystems[0]->node()->position().x,
              At("InstagramOffer/Panel")->position().x);
    // 0.35 + 0.7 = 1.05 s after the press. The game was never paused, which is taken to mean that
    // the app did not open.
    tw.StepSeconds(0.7);
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{app, page}));
    tw.StepSeconds(2);
    EXPECT_EQ(gems->GetGemCount(), before + 50);
}

TEST_F(WinMenuOfferTest, WhenTheAppTakesOverTheGamePausesAndTheWebPageIsNotOpened) {
    ShowOffer();
    const int32_t before = gems->GetGemCount();
    Press("InstagramOffer/Panel/AcceptButton");
    // By 0.5 s the gems are paid but the fallback has not run yet, so the pause falls between the
    // two.
    tw.StepSeconds(0.5);
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);  // resuming does not undo it
    tw.StepSeconds(1);
    EXPECT_EQ(opener.opened(), std::vector<std::string>{app});
    EXPECT_EQ(gems->GetGemCount(), before + 50);
    // The flag stays set after resuming, and this is what holds back the web page.
    EXPECT_TRUE(menu->gameLostFocus);
}

TEST_F(WinMenuOfferTest, ABuildThatMayNotOpenTheAppStillFallsBackToTheWebPage) {
    // With only https allowed, the opener refuses and logs the app link and leaves it out of
    // opened(), so the page is the single entry.
    opener.SetAllowedSchemes({"https"});
    ShowOffer();
    Press("InstagramOffer/Panel/AcceptButton");
    tw.StepSeconds(1.1);
    EXPECT_EQ(opener.opened(), std::vector<std::string>{page});
    EXPECT_TRUE(tw.log().Contains("Refused to open the URI \"instagram://"));
}

}  // namespace
