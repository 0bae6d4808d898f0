// The settings switches and their delayed effects, the star rating prompt and its 3 s close,
// and the message box over the fail menu, on the real templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "framework/common_ui/rate_offer.h"
#include "framework/common_ui/settings_menu.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/ui/animated_ui_element.h"
#include "framework/core/ui/toggle_button.h"
#include "tests/game/menus_fixture.h"

using namespace Engine;

namespace {

// Opens the settings menu over the fixture's menus, with a fake motor that records vibration calls
// and real preferences behind the switches.
class SettingsTest : public MenusTest::Fixture {
  protected:
    // Extends the base hook, which still has to run, so that the preferences sit beside the other
    // managers before the menus are loaded.
    void BeforeLoad() override {
        MenusTest::Fixture::BeforeLoad();
        prefs = managers->AddComponent<Preferences>();
    }
    // The fake motor is in place before anything is built. The half second at the end lets the
    // menu settle before the first tap.
    void SetUp() override {
        Platform::SetHaptics(&motor);
        Build();
        NextScene();
        ui->ShowSettingsMenu();
        tw.StepSeconds(0.5);
    }
    // The platform was handed a pointer to a member of this fixture, so it has to be cleared
    // before the fixture is destroyed.
    void TearDown() override { Platform::SetHaptics(nullptr); }
    // The row's name appears twice in the path: "Sound" leads to
    // SettingsMenu/Panel/Sound/SoundButton.
    ToggleButton* Switch(const std::string& row) const {
        return At<ToggleButton>("SettingsMenu/Panel/" + row + "/" + row + "Button");
    }
    void Flip(const std::string& row) { TapOn("SettingsMenu/Panel/" + row + "/" + row + "Button"); }
    std::string Label(const std::string& row) const {
        return At<Text>("SettingsMenu/Panel/" + row + "/" + row + "Button/Text")->text;
    }

    FakeHaptics motor;
    Preferences* prefs = nullptr;
};

TEST_F(SettingsTest, EachSwitchShowsItsPreferenceAndAPressFlipsBothTheSwitchAndThePreference) {
    // Pairs a row's name in the menu with the getter of its preference, so one loop can cover the
    // three switches.
    struct Row {
        const char* name;
        bool (Preferences::*read)() const;
    };
    const Row rows[] = {{"Sound", &Preferences::IsSoundOn},
                        {"Vibration", &Preferences::IsVibrationOn},
                        {"Notifications", &Preferences::AreNotificationsOn}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The preference must start on, or the flip below would turn it on and the checks would be
        // reversed. The parentheses around the member pointer are needed because a call binds
        // tighter than ->*.
        ASSERT_TRUE((prefs->*row.read)());
        EXPECT_TRUE(Switch(row.name)->IsOn());
        EXPECT_EQ(Label(row.name), "ON");
        Flip(row.name);
        EXPECT_FALSE((prefs->*row.read)());
        EXPECT_FALSE(Switch(row.name)->IsOn());
        EXPECT_EQ(Label(row.name), "OFF");
        EXPECT_FALSE(
            Screen(std::string("SettingsMenu/Panel/") + row.name + "/" + row.name + "Button/On")
                ->activeSelf());
    }
    // Shown again, the switches follow the preferences whatever they showed before.
    prefs->SetSound(true);
    // All three preferences were off after the loop and sound alone was set back in code. A menu
    // that kept its old switches would fail on sound, and one that reset them to on would fail on
    // vibration.
    ui->HideSettingsMenu();
    ui->ShowSettingsMenu();
    EXPECT_TRUE(Switch("Sound")->IsOn());
    EXPECT_FALSE(Switch("Vibration")->IsOn());
}

TEST_F(SettingsTest, VibrationTurnedOnBuzzesAfterATenthUnlessNotificationsAreFlippedFirst) {
    Flip("Vibration");  // off
    Flip("Vibration");  // on: a confirming buzz 0.1 s later
    // Forgets what the two taps themselves may have caused, so that the count below covers the
    // delayed buzz alone.
    motor.ClearCalls();
    tw.StepSeconds(0.15);
    EXPECT_EQ(motor.calls().size(), 1u);

    Flip("Vibration");  // off
    Flip("Vibration");  // on again...
    motor.ClearCalls();
    // This also leaves notifications off, which is why the next flip of that switch must report
    // them as on.
    Flip("Notifications");  // ...and within the tenth: the buzz is cancelled
    tw.StepSeconds(0.15);
    EXPECT_TRUE(motor.calls().empty());
    // The notification manager hears of the change 0.2 s of real time after the press.
    tw.log().Clear();
    Flip("Notifications");
    // The two waits put the checks at 0.1 s and 0.25 s, on either side of the 0.2 s delay.
    tw.StepSeconds(0.1);
    EXPECT_FALSE(tw.log().Contains("SettingsMenu: notifications on"));
    tw.StepSeconds(0.15);
    EXPECT_TRUE(tw.log().Contains("SettingsMenu: notifications on"));
}

TEST_F(SettingsTest, CloseBackgroundAndBackKeyAllLeaveForTheStartMenu) {
    // The three exits run in turn, and the menu is reopened at the end of each round so that the
    // next one starts from the same state.
    for (const char* how : {"close", "background", "back"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(OnStack("SettingsMenu"));
        // Copied to a string because comparing the char pointers would compare addresses, not
        // text.
        const std::string way = how;
        if (way == "close") Press("SettingsMenu/Panel/CloseButton");
        if (way == "background") Press("SettingsMenu/Background");
        if (way == "back") {
            EXPECT_TRUE(ui->HandleBackButtonPress());
        }
        EXPECT_FALSE(OnStack("SettingsMenu"));
        EXPECT_TRUE(OnStack("StartMenu"));
        ui->ShowSettingsMenu();
        tw.StepSeconds(0.5);
    }
}

// Shows the rating prompt directly, without waiting for it to fall due, and keeps a pointer to it
// for the tests.
class RateOfferTest : public MenusTest::Fixture {
  protected:
    void SetUp() override {
        Build();
        NextScene();
        ui->ShowRateOffer();
        offer = At<RateOffer>("RateOffer");
        ASSERT_NE(offer, nullptr);
    }
    // Stars count from 0 here and in OnStarClicked, but their nodes are numbered from 1: Lit(0)
    // looks at Star1.
    bool Lit(int star) const {
        return Screen("RateOffer/Box/Stars/Star" + std::to_string(star + 1) + "/Active")
            ->activeSelf();
    }
    Engine::Button* Rate() const { return At<Engine::Button>("RateOffer/Box/RateButton"); }
    // The log is the witness that the store page was opened. It is not cleared in between, so once
    // true this stays true for the rest of the test.
    bool RatePageOpened() { return tw.log().Contains("OS.OpenRatePage"); }

    RateOffer* offer = nullptr;
};

TEST_F(RateOfferTest, TheStarsLightUpToTheOnePressedAndWakeTheRateButton) {
    EXPECT_EQ(offer->selectedRating, 0);
    EXPECT_FALSE(Rate()->interactable());
    EXPECT_FALSE(Screen("RateOffer/Box/RateButton/LightMask")->activeSelf());
    // Index 2 selects three stars and index 0 then lowers the choice to one, so stars 2 and 3 have
    // to go dark again.
    offer->OnStarClicked(2);
    offer->OnStarClicked(0);
    EXPECT_EQ(offer->selectedRating, 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Lit(k), k == 0) << k;
    EXPECT_TRUE(Rate()->interactable());
    EXPECT_TRUE(Screen("RateOffer/Box/RateButton/LightMask")->activeSelf());
    EXPECT_EQ(At<AnimatedUiElement>("RateOffer/Box/RateButton")->importance,
              AnimatedUiElement::Importance::HIGH);
}

TEST_F(RateOfferTest, ThreeStarsCloseWithoutTheStoreAndFourOpenItBothCountingAsAccepted) {
    // Index 2 is a rating of three, the highest that closes the prompt without opening the store
    // page.
    offer->OnStarClicked(2);
    offer->OnRateClicked();
    EXPECT_FALSE(OnStack("RateOffer"));
    EXPECT_FALSE(RatePageOpened());
    // A low rating settles the offer too, so it is no longer due.
    EXPECT_FALSE(offers->IsRateOfferDue());
    ui->ShowRateOffer();
    // Index 3 is a rating of four, one above the last, so the two halves pin the threshold from
    // both sides.
    offer->OnStarClicked(3);
    offer->OnRateClicked();
    EXPECT_TRUE(RatePageOpened());
}

TEST_F(RateOfferTest, TheCloseButtonTakesNoPressForThreeSecondsAndThenFadesIn) {
    Node* close = Screen("RateOffer/Box/CloseButton");
    tw.StepSeconds(2.9);
    EXPECT_FALSE(close->activeInHierarchy());
    EXPECT_TRUE(ui->HandleBackButtonPress());  // taken, but the prompt stays
    EXPECT_TRUE(OnStack("RateOffer"));
    // This brings the total to 3.3 s, past the three seconds and far enough into the fade for the
    // button to take a press.
    tw.StepSeconds(0.4);
    EXPECT_TRUE(close->activeInHierarchy());
    Press("RateOffer/Box/CloseButton");
    EXPECT_FALSE(OnStack("RateOffer"));
}

class MessageBoxTest : public MenusTest::Fixture {};

TEST_F(MessageBoxTest, AnUnwatchedReviveAdvertsMessageIsDismissedAndTheFailMenuAnswersAgain) {
    Build();
    NextScene();
    EventManager::Call<Events::Progression::Start>();
    Fail();
    tw.StepSeconds(1.5);
    ASSERT_TRUE(Visible("FailMenu/SecondChance/ReviveButton"));
    // The advert will be shown but not watched to its end, so the revive is refused and the
    // message box comes up instead.
    ads->SetMode(TestAdProviderInterface::Request::REWARDED_SHOW,
                 {TestAdProviderInterface::Behaviour::INCOMPLETE});
    TapOn("FailMenu/SecondChance/ReviveButton");
    tw.StepSeconds(0.5);
    ASSERT_TRUE(OnStack("MessageBox"));
    EXPECT_EQ(At<Text>("MessageBox/Box/Text")->text, "Please watch the ad completely");
    TapOn("MessageBox/Box/OkButton");
    tw.StepSeconds(0.5);
    EXPECT_FALSE(OnStack("MessageBox"));
    // Being off the stack is not enough: a box still visible over the fail menu could go on
    // covering its buttons.
    EXPECT_FALSE(Visible("MessageBox"));
    // The fail menu takes taps again: its restart restarts the level.
    const int before = restarts;
    TapOn("FailMenu/DeclineButton");
    // Two outcomes prove that the tap arrived: a counted restart, or the log line of a restart
    // that found no transition manager.
    EXPECT_TRUE(restarts > before || tw.log().Contains("no SceneTransitionManager"));
}

}  // namespace

namespace {

class RatingRequestTest : public MenusTest::Fixture {
  protected:
    // Due: the interstitial loaded at start waits, with no interval to wait for. Not due: it
    // was shown and the next load goes unanswered.
    void InterstitialDue(bool due) {
        // The answer to load requests is changed before the waiting advert is shown. Showing it
        // uses it up, and the load that follows must not bring another, or an interstitial would
        // be due again.
        if (!due) {
            ads->SetMode(TestAdProviderInterface::Request::INTERSTITIAL_LOAD,
                         {TestAdProviderInterface::Behaviour::CANCEL});
            adManager->ShowIntersitialAd();
        }
        ASSERT_EQ(adManager->ShouldShowInterstitialAd(), due);
    }
};

TEST_F(RatingRequestTest, TheRequestWaitsForASceneStartWithNoInterstitialDueAndComesOnce) {
    Build();
    ASSERT_EQ(offers->GetNextRateOfferTryLevel(), 4);
    // Level 3 is one below the first level at which the request may come, so this scene start must
    // pass without it.
    AtLevel(3);
    NextScene();
    tw.StepSeconds(1);
    EXPECT_FALSE(OnStack("RateOffer"));
    AtLevel(4);
    InterstitialDue(true);
    ASSERT_TRUE(adManager->ShouldShowInterstitialAd());
    NextScene();
    tw.StepSeconds(1);
    EXPECT_FALSE(OnStack("RateOffer"));
    // The interstitial took precedence, but the request was not used up: it is still due for a
    // later scene.
    EXPECT_TRUE(offers->IsRateOfferDue());

    // Level 5 is past the first try at 4, and the request that was held back there can still come.
    AtLevel(5);
    InterstitialDue(false);
    NextScene();
    EXPECT_FALSE(offers->IsRateOfferDue());  // marked done at once
    // The checks fall at 0.25 s and 0.35 s, around the 0.3 s delay.
    tw.StepSeconds(0.25);
    EXPECT_FALSE(OnStack("RateOffer"));
    tw.StepSeconds(0.1);                // 0.3 s of real time after the scene start
    EXPECT_TRUE(OnStack("RateOffer"));  // this desktop's stand-in for the store's review sheet
    EXPECT_EQ(FileBytes("offers.bin")[4], 0);  // saved as done

    ui->Hide<RateOffer>(false, false);
    // No interstitial stands in the way now, so the prompt stays away because the request is
    // marked as done.
    NextScene();
    tw.StepSeconds(1);
    EXPECT_FALSE(OnStack("RateOffer"));
}

}  // namespace
