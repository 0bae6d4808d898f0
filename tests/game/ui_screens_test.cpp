// The game's screens as the content tools lay them out: the UI manager's canvas holds every
// screen, and every node the screens' code looks up by name is where that code looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/common_ui/ad_bar.h"
#include "framework/core/ads/ad_icon.h"
#include "framework/core/config/app.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/ui/ui_element.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The canvas children that must be full screens, each with a UiElement and a CanvasGroup. A new
// screen needs its name added here to be checked.
const std::vector<std::string> kScreens = {"StartMenu",    "ChallengeStartMenu",   "ChallengesMenu",
                                           "SettingsMenu", "MessageBox",           "WinMenu",
                                           "BonusWinMenu", "BonusLevelGroup",      "FailMenu",
                                           "InGameMenu",   "LevelNumberIndicator", "ProgressBar",
                                           "ScoreGroup",   "WaitOverlay",          "Flash"};

// Instantiates the UI manager's template in a fresh world for each test and keeps its canvas as
// the starting point of the path lookups. The tests check layout and structure, mostly without
// stepping a frame.
class UiScreensTest : public ::testing::Test {
  protected:
    ::Test::TestWorld tw;
    Node* manager = nullptr;
    Node* canvas = nullptr;

    void SetUp() override {
        // The manager joins the event bus when it wakes.
        tw.world().CreateNode("Managers")->AddComponent<EventManager>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use
        // manager and canvas without checking them again.
        manager = Instantiate(Resources::Load("Game/UiManager"));
        ASSERT_NE(manager, nullptr);
        canvas = manager->Find("Canvas");
        ASSERT_NE(canvas, nullptr);
    }
};

// A match value of 1 scales by height alone. A 1080x2400 screen has scale 2400 / 1280 = 1.875 and
// a canvas 1080 / 1.875 = 576 units wide, while 1536x2048 has scale 1.6 and is 960 units wide. The
// height stays at 1280 units and only the width varies, which is why the overlap tests try several
// shapes.
TEST_F(UiScreensTest, TheManagerSitsAtTheRootAndItsCanvasScalesToTheReferenceByHeight) {
    EXPECT_EQ(manager->parent(), nullptr);
    const auto* scaler = canvas->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution, Vector2(576, 1280));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
    // Problems logged while the template was created would show up here.
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST_F(UiScreensTest, EveryScreenIsADirectChildOfTheCanvasWithItsElementAndCanvasGroup) {
    for (const std::string& name : kScreens) {
        SCOPED_TRACE(name);
        Node* screen = canvas->Find(name);
        ASSERT_NE(screen, nullptr);
        // Being found is not enough: the screen must hang directly under the canvas, not inside
        // another screen.
        EXPECT_EQ(screen->parent(), canvas);
        EXPECT_NE(screen->GetComponent<UiElement>(), nullptr);
        EXPECT_NE(screen->GetComponent<CanvasGroup>(), nullptr);
    }
    // The manager switches these two on itself; they are no screens, so a reset leaves them.
    for (const char* holder : {"Inventory", "InventoryEffects"}) {
        SCOPED_TRACE(holder);
        Node* node = canvas->Find(holder);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetComponent<UiElement>(), nullptr);
    }
    // The counters are elements in their own right although their holder is not, so each can be
    // shown and hidden separately.
    for (const char* counter : {"Inventory/Gems", "Inventory/Keys"}) {
        SCOPED_TRACE(counter);
        Node* node = canvas->Find(counter);
        ASSERT_NE(node, nullptr);
        EXPECT_NE(node->GetComponent<UiElement>(), nullptr);
        EXPECT_NE(node->GetComponent<CanvasGroup>(), nullptr);
    }
}

// What the screens' code reads, by the path it uses and the component it needs there.
enum class Needs { NODE, TEXT, IMAGE, GROUP };
// One row asks for one thing. A node that needs two components has two rows, as ScoreGroup/Text
// does for its text and its group.
struct Lookup {
    const char* path;
    Needs needs;
};

// Ties the templates to the code by path: renaming or moving a node in a template breaks a row
// here. A path that the screens' code starts to use belongs in this table.
TEST_F(UiScreensTest, NamedNodesCarryWhatTheirScreenReadsFromThem) {
    const Lookup lookups[] = {
        {"WinMenu/Banner/Texts/Text", Needs::TEXT},
        {"WinMenu/Banner/Texts/LevelNumber", Needs::TEXT},
        {"WinMenu/Perfect/Reward", Needs::GROUP},
        {"WinMenu/Perfect/Reward/Text", Needs::TEXT},
        {"WinMenu/RewardButton/Text", Needs::TEXT},
        {"WinMenu/NextButton", Needs::NODE},
        {"WinMenu/InstagramOffer", Needs::GROUP},
        {"WinMenu/SkinOffer", Needs::GROUP},
        {"WinMenu/ChestRoomOffer", Needs::GROUP},
        {"BonusWinMenu/Banner", Needs::GROUP},
        {"BonusWinMenu/Banner/Texts/Text", Needs::TEXT},
        {"BonusWinMenu/CollectedGroup", Needs::GROUP},
        {"BonusWinMenu/CollectedGroup/GemGroup/Text", Needs::TEXT},
        {"BonusWinMenu/ClaimButton/Text", Needs::TEXT},
        {"BonusWinMenu/NoThanksButton", Needs::GROUP},
        {"FailMenu/Banner/Texts/Text", Needs::TEXT},
        {"FailMenu/Banner/Texts/LevelNumber", Needs::TEXT},
        {"FailMenu/ProgressInfo", Needs::TEXT},
        {"FailMenu/SecondChance", Needs::GROUP},
        {"FailMenu/SecondChance/HeartGroup/Circle", Needs::IMAGE},
        {"FailMenu/NewRecordTitle", Needs::NODE},
        {"FailMenu/NewRecordScore", Needs::TEXT},
        {"FailMenu/DeclineButton/Text", Needs::TEXT},
        {"InGameMenu/SkipButton", Needs::GROUP},
        {"InGameMenu/RestartButton", Needs::NODE},
        {"LevelNumberIndicator/Text", Needs::TEXT},
        {"ProgressBar/Fill", Needs::IMAGE},
        {"ProgressBar/HighscoreMarker", Needs::GROUP},
        {"ProgressBar/HighscoreMarker/Rectangle/Text", Needs::TEXT},
        {"ProgressBar/CurrentLevel", Needs::TEXT},
        {"ProgressBar/NextLevel", Needs::TEXT},
        {"ScoreGroup/Text", Needs::TEXT},
        {"ScoreGroup/Text", Needs::GROUP},
        {"ScoreGroup/HighscoreGroup", Needs::GROUP},
        {"ScoreGroup/HighscoreGroup/Text", Needs::TEXT},
        {"ScoreGroup/VerbalReward", Needs::TEXT},
        {"ScoreGroup/AddedScore", Needs::GROUP},
        {"ScoreGroup/AddedScore/Score", Needs::TEXT},
        {"ScoreGroup/AddedScore/PlusSign", Needs::TEXT},
        {"InGameMenu/SkipButton/Video/Text", Needs::TEXT},
        {"FailMenu/SecondChance/ReviveButton/Video/Text", Needs::TEXT},
        {"BonusWinMenu/ClaimButton/Video/Text", Needs::TEXT},
        {"ChallengesMenu/VideoBox/Box/Buttons/Start/Video/Text", Needs::TEXT},
        {"AdBar", Needs::IMAGE},
        {"StartMenu/ButtonsBar", Needs::NODE},
        {"StartMenu/BottomBar", Needs::NODE},
        {"StartMenu/StartOverlay", Needs::NODE},
        {"StartMenu/SettingsButton", Needs::NODE},
        {"StartMenu/InstagramButton", Needs::NODE},
        {"SettingsMenu/Panel/Sound/SoundButton/Text", Needs::TEXT},
        {"SettingsMenu/Panel/Vibration/VibrationButton/Toggle", Needs::NODE},
        {"SettingsMenu/Panel/Notifications/NotificationsButton/On", Needs::NODE},
        {"SettingsMenu/Panel/Notifications/NotificationsButton/Off", Needs::NODE},
        {"MessageBox/Box/Text", Needs::TEXT},
        {"ChallengesMenu/ScrollRect/ListParent/Challenges", Needs::NODE},
        {"ChallengesMenu/ChallengeBox", Needs::GROUP},
        {"ChallengesMenu/ChallengeBox/Box/TopBar/Title", Needs::TEXT},
        {"ChallengesMenu/ChallengeBox/Box/Description", Needs::TEXT},
        {"ChallengesMenu/ChallengeBox/Box/Buttons/Start", Needs::NODE},
        {"ChallengesMenu/VideoBox", Needs::GROUP},
        {"ChallengesMenu/VideoBox/Box/TopBar/Title", Needs::TEXT},
        {"ChallengesMenu/VideoBox/Box/Buttons/Start", Needs::NODE},
        {"Inventory/Gems/Text", Needs::TEXT},
        {"Inventory/Gems/Icon", Needs::NODE},
        {"InventoryEffects/GemParticleSystems", Needs::NODE},
        {"InventoryEffects/GemForceFields", Needs::NODE},
        {"InventoryEffects/KeyParticles", Needs::NODE},
        {"InventoryEffects/KeyForceField", Needs::NODE},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.path);
        Node* node = canvas->Find(l.path);
        // A missing node ends the test at once, since the checks below would dereference null. A
        // missing component only records a failure, and the remaining rows are still checked.
        ASSERT_NE(node, nullptr);
        switch (l.needs) {
            case Needs::TEXT:
                EXPECT_NE(node->GetComponent<Text>(), nullptr);
                break;
            case Needs::IMAGE:
                EXPECT_NE(node->GetComponent<Image>(), nullptr);
                break;
            case Needs::GROUP:
                EXPECT_NE(node->GetComponent<CanvasGroup>(), nullptr);
                break;
            // Being there is all that is asked of these nodes.
            case Needs::NODE:
                break;
        }
    }
}

TEST_F(UiScreensTest, KeySlotsAndChallengeButtonsComeInFullSets) {
    // Slots are numbered from one, and each holds a node for both of its states.
    for (int i = 1; i <= 3; ++i) {
        const std::string slot = "Inventory/Keys/Key" + std::to_string(i);
        EXPECT_NE(canvas->Find(slot + "/Active"), nullptr) << slot;
        EXPECT_NE(canvas->Find(slot + "/Inactive"), nullptr) << slot;
    }
    Node* list = canvas->Find("ChallengesMenu/ScrollRect/ListParent/Challenges");
    ASSERT_NE(list, nullptr);
    // Fatal, so that a wrong count is reported once and not as a series of name failures.
    ASSERT_EQ(list->childCount(), 15u);
    for (size_t i = 0; i < list->childCount(); ++i) {
        Node* button = list->GetChild(i);
        SCOPED_TRACE(button->name());
        // The position in the list must agree with the number in the name: child 0 is Challenge1
        // and child 14 is Challenge15. Reordering the buttons breaks this even if all the names
        // are present.
        EXPECT_EQ(button->name(), "Challenge" + std::to_string(i + 1));
        for (const char* part :
             {"Button", "Lock", "CheckMark", "NumberLayout/Number", "NumberLayout/Video/Text"})
            EXPECT_NE(button->Find(part), nullptr) << part;
    }
}

// The first child of each parent is found by position and not by name, so a node put in front of
// it would take its place.
TEST_F(UiScreensTest, GemEffectParentsLeadWithTheirTemplates) {
    Node* systems = canvas->Find("InventoryEffects/GemParticleSystems");
    Node* fields = canvas->Find("InventoryEffects/GemForceFields");
    ASSERT_NE(systems, nullptr);
    ASSERT_NE(fields, nullptr);
    // GetChild(0) below needs at least one child.
    ASSERT_GE(systems->childCount(), 1u);
    ASSERT_GE(fields->childCount(), 1u);
    EXPECT_NE(systems->GetChild(0)->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_NE(fields->GetChild(0)->GetComponent<ParticleSystemForceField>(), nullptr);
    EXPECT_NE(canvas->Find("InventoryEffects/KeyParticles")->GetComponent<ParticleSystem>(),
              nullptr);
    EXPECT_NE(
        canvas->Find("InventoryEffects/KeyForceField")->GetComponent<ParticleSystemForceField>(),
        nullptr);
}

// The shipped store wants adverts named in words: every rewarded-video badge hides its drawn
// icon and shows its "Text".
TEST_F(UiScreensTest, OnGooglePlayEveryVideoBadgeNamesTheAdvertInWords) {
    // The badges with fixed paths. The challenge buttons add one each, so with 15 of them the list
    // comes to 4 + 15 = 19.
    const std::vector<std::string> buttons = {
        "InGameMenu/SkipButton", "FailMenu/SecondChance/ReviveButton", "BonusWinMenu/ClaimButton",
        "ChallengesMenu/VideoBox/Box/Buttons/Start"};
    std::vector<AdIcon*> icons;
    for (const std::string& button : buttons) {
        Node* video = canvas->Find(button + "/Video");
        ASSERT_NE(video, nullptr) << button;
        icons.push_back(video->GetComponent<AdIcon>());
    }
    Node* list = canvas->Find("ChallengesMenu/ScrollRect/ListParent/Challenges");
    ASSERT_NE(list, nullptr);
    for (size_t i = 0; i < list->childCount(); ++i)
        icons.push_back(list->GetChild(i)->Find("NumberLayout/Video")->GetComponent<AdIcon>());
    // Checked for the whole list before the loops below dereference the icons.
    for (AdIcon* icon : icons) ASSERT_NE(icon, nullptr);
    // No badge elsewhere that this list would miss.
    EXPECT_EQ(canvas->GetComponentsInChildren<AdIcon>(true).size(), icons.size());

    // The store is set before the badges are woken and stepped, so they find it in place when they
    // first run.
    AppConfig config;
    config.targetStore = Store::GOOGLE_PLAY;
    App::SetCurrentConfig(std::make_shared<AppConfig>(config));
    // Some badges wait inactive until their screen needs them; wake them and what holds them.
    for (AdIcon* icon : icons)
        for (Node* n = icon->node(); n != canvas; n = n->parent()) n->SetActive(true);
    // One frame for the freshly woken badges to switch between icon and words.
    tw.Step();
    for (AdIcon* icon : icons) {
        SCOPED_TRACE(icon->node()->parent()->name());
        // The image component is turned off, not the node: the text is a child of that node and
        // would disappear with it.
        EXPECT_FALSE(icon->GetComponent<Image>()->enabled());
        // True only if all the parents are active as well, which is why the loop above wakes the
        // whole chain up to the canvas.
        EXPECT_TRUE(icon->node()->Find("Text")->activeInHierarchy());
    }
}

// The banner strip spans the bottom edge above every screen, and no button or scrolling list of
// a screen or of the editor reaches into it; a full-screen shade that closes its menu on a tap
// anywhere may.
TEST_F(UiScreensTest, TheBannerStripDrawsOverTheBottomEdgeAndNothingTappableSitsUnderIt) {
    Node* bar = canvas->Find("AdBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->GetComponent<AdBar>(), nullptr);
    // Later siblings draw over earlier ones, so the strip has to stay the last child. A screen
    // added after it would cover it.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), bar);
    Node* editor = Instantiate(Resources::Load("UI/EditorCanvas"));
    ASSERT_NE(editor, nullptr);
    // No frame is stepped in this test, so the rectangles are brought up to date by hand before
    // ScreenRect is read.
    for (Node* root : {canvas, editor}) root->GetComponent<RectTransform>()->SyncSubtree();

    const Rect strip = bar->GetComponent<RectTransform>()->ScreenRect();
    const Rect screen = canvas->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(strip.x, screen.x);
    // Heights run upwards and y is the lower edge of a rectangle, so equal y values put the strip
    // on the bottom of the screen.
    EXPECT_FLOAT_EQ(strip.y, screen.y);
    EXPECT_FLOAT_EQ(strip.width, screen.width);
    // The strip is 100 units high on a canvas of 1280. Comparing the ratio keeps the check
    // independent of the screen size in use.
    EXPECT_NEAR(strip.height / screen.height, 100.0f / 1280.0f, 1e-4f);
    for (Node* root : {canvas, editor}) {
        std::vector<RectTransform*> tappable;
        // The argument true takes in inactive nodes as well, so menus that are closed at the
        // moment are checked too.
        for (auto* b : root->GetComponentsInChildren<Button>(true))
            tappable.push_back(b->GetComponent<RectTransform>());
        for (auto* s : root->GetComponentsInChildren<ScrollRect>(true))
            tappable.push_back(s->GetComponent<RectTransform>());
        // Guards against a loop that passes because it found next to nothing to check.
        EXPECT_GT(tappable.size(), 5u);
        for (RectTransform* rect : tappable) {
            SCOPED_TRACE(rect->node()->name());
            const Rect r = rect->ScreenRect();
            // Anything at least as high as the screen is taken for a full-screen shade and
            // skipped.
            if (r.height >= screen.height) continue;
            // The lower edge must reach the top of the strip. On a screen 1280 high the strip ends
            // at 100, so a button may begin at 99.99 but not at 99; the small allowance absorbs
            // rounding.
            EXPECT_GE(r.y, strip.y + strip.height - 0.01f);
        }
    }
}

// Names a rectangle by its parent and itself, because button names such as Start or RestartButton
// can occur more than once. The node must have a parent.
std::string Named(RectTransform* rect) {
    return rect->node()->parent()->name() + "/" + rect->node()->name();
}

// Two rectangles are apart as soon as one lies wholly to one side of the other. Touching edges
// count as apart: with a from 0 to 10 and b starting at 10, 10 <= 10 holds, while b starting at 8
// fails that test and needs one of the other three sides.
bool Apart(const Rect& a, const Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
           b.y + b.height <= a.y;
}

// A short phone, the narrowest canvas and a tablet.
const std::pair<int, int> kScreenShapes[] = {{576, 1024}, {1080, 2400}, {1536, 2048}};

// Each pair of the rectangles apart on every screen shape.
void ExpectApart(const std::vector<RectTransform*>& rects, const std::vector<Node*>& roots) {
    // Kept so the size can be put back at the end. The checks in the loop are not fatal, so a
    // failure does not skip the restoring line.
    const int savedWidth = Screen::width(), savedHeight = Screen::height();
    for (auto [width, height] : kScreenShapes) {
        Screen::SetSize(width, height);
        // A new screen size moves nothing until the layout is synced, so roots must include the
        // canvas of each rectangle passed in.
        for (Node* root : roots) root->GetComponent<RectTransform>()->SyncSubtree();
        // Starting j after i compares each pair once and no rectangle with itself: three
        // rectangles give 3 pairs, or 9 checks over the three shapes.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(Apart(rects[i]->ScreenRect(), rects[j]->ScreenRect()))
                    << width << "x" << height << ": " << Named(rects[i]) << " meets "
                    << Named(rects[j]);
    }
    // Only the size is restored. The rectangles keep the layout of the last shape until something
    // syncs them again, which the next call does for itself.
    Screen::SetSize(savedWidth, savedHeight);
}

// During the race the overlay's buttons share the screen with what the editor leaves up (its own
// restart): on a short phone, the narrowest canvas and a tablet, no two of them overlap.
TEST_F(UiScreensTest, NoTwoButtonsShownDuringTheRaceOverlap) {
    Node* editor = Instantiate(Resources::Load("UI/EditorCanvas"));
    ASSERT_NE(editor, nullptr);
    // Ends the editing phase, so the editor is left with the buttons it keeps during the race.
    EventManager::Call<Events::Game::FinishEditing>();
    tw.StepSeconds(0.5);  // the editor's restart pops in
    // Collects from active nodes only, since true is not passed here, and leaves out buttons that
    // are active but scaled down to nothing.
    std::vector<RectTransform*> shown;
    for (Node* root : {canvas->Find("InGameMenu"), editor})
        for (auto* b : root->GetComponentsInChildren<Button>())
            if (b->node()->lossyScale().x > 0) shown.push_back(b->GetComponent<RectTransform>());
    // Fixes the number, so the overlap check cannot pass because a button was missing from the
    // list. A button added to the race screen has to be counted here.
    ASSERT_EQ(shown.size(), 3u);  // the overlay's restart and skip, the editor's restart

    ExpectApart(shown, {canvas, editor});
}

// The social-account offer pops up over the win menu: the level badge above it and the buttons
// below it stay in sight, so the player sees the level won and can always go on.
TEST_F(UiScreensTest, TheWinMenusOffersLeaveTheLevelBadgeAndTheButtonsInSight) {
    Node* win = canvas->Find("WinMenu");
    ASSERT_NE(win, nullptr);
    // What must stay in sight while an offer is up.
    std::vector<RectTransform*> kept;
    for (const char* path : {"Banner/NumberBadge", "NextButton", "RewardButton"})
        kept.push_back(win->Find(path)->GetComponent<RectTransform>());
    // Each offer is compared with one kept rectangle at a time, so the offers are not compared
    // with one another and may share the same place. The offer's first child is measured, not the
    // offer node itself. Three offers, three kept parts and three shapes make 27 checks.
    for (const char* offer : {"InstagramOffer", "SkinOffer", "ChestRoomOffer"})
        for (RectTransform* other : kept)
            ExpectApart({win->Find(offer)->GetChild(0)->GetComponent<RectTransform>(), other},
                        {canvas});
}

// Uses no fixture, because the button templates load without the UI manager; it only needs a world
// to create them in.
TEST(UiScreenTemplates, EveryBottomButtonOfTheStartMenuHasItsFaces) {
    ::Test::TestWorld tw;
    // Each word completes a template path: Rate loads UI/StartMenu/RateButton.
    for (const char* kind : {"Rate", "Challenges", "Skins", "Idle", "Roulette", "Reward"}) {
        SCOPED_TRACE(kind);
        Node* button = Instantiate(Resources::Load(std::string("UI/StartMenu/") + kind + "Button"));
        ASSERT_NE(button, nullptr);
        // Both faces of a button are required, the open and the locked one, whichever is showing
        // at the time, because one template serves both states.
        for (const char* part : {"Base", "Text", "Icon", "Shine", "LockedBase", "LockIcon",
                                 "LockText", "Notifications", "Outline"})
            EXPECT_NE(button->Find(part), nullptr) << part;
        EXPECT_NE(button->Find("LockText")->GetComponent<Text>(), nullptr);
        // The parent alone is not enough; it must hold at least one notification node.
        EXPECT_GE(button->Find("Notifications")->childCount(), 1u);
    }
    // Read after the loop, so it covers the loading of all six templates.
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

}  // namespace
