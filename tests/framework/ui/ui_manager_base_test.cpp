/*
 * Exercises UiManagerBase on a canvas with two top-level screens, one nested screen and one node
 * that is no screen. The Init event hides the top-level screens and clears the stack; Show and
 * Hide, by name, path or type, then move screens on and off it and run hooks that the journal
 * records in order. Later tests cover the End event, methods invoked by name, the drag threshold,
 * safe areas, taps that may start the game and the UI camera.
 */
#include "framework/core/ui/ui_manager_base.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "framework/core/ui/safe_area_ui_element.h"
#include "tests/framework/ui/ui_fixture.h"

using Engine::LogLevel;
using ::Test::RecordingScreen;
using ::Test::UiManagerFixture;
using Strings = std::vector<std::string>;

namespace {

class UiManagerTest : public UiManagerFixture {
  protected:
    void SetUp() override {
        menu = MakeScreen("Menu");
        settings = MakeScreen<::Test::OtherScreen>("Settings");
        deep = MakeScreen("Deep", menu->node());
        plain = tw.world().CreateNode("Plain", canvasNode);
        // Raised after the screens exist, so each test starts with Menu and Settings hidden and
        // the stack empty.
        RaiseInit();
    }
    RecordingScreen* menu = nullptr;
    ::Test::OtherScreen* settings = nullptr;
    RecordingScreen* deep = nullptr;
    Engine::Node* plain = nullptr;
};

// Lists the stack from its first entry to its last; a null entry is written as "<gone>" and not
// dereferenced.
Strings StackNames(const UiManagerBase& m) {
    Strings names;
    for (auto& e : m.stack) names.push_back(e ? e->node()->name() : "<gone>");
    return names;
}

TEST_F(UiManagerTest, FirstRootManagerIsMainAndASecondIsRefused) {
    EXPECT_EQ(UiManagerBase::main.Get(), manager);
    EXPECT_EQ(manager->initCount, 1);

    // Sits inside the first manager's tree, so it does not compete for main and logs nothing.
    // SecondUI below has no parent, does compete, and is refused with an error.
    auto* nested =
        tw.world().CreateNode("Nested", canvasNode)->AddComponent<::Test::TestUiManager>();
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
    auto* second = tw.world().CreateNode("SecondUI")->AddComponent<::Test::TestUiManager>();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Two UI managers qualify for main"));
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 1u);
    EXPECT_EQ(UiManagerBase::main.Get(), manager);
    EXPECT_EQ(nested->initCount, 1);  // refused or not, each sets itself up
    EXPECT_EQ(second->initCount, 1);
}

TEST_F(UiManagerTest, InitHidesTopLevelScreensSetsTheScalerAndEmptiesTheStack) {
    EXPECT_EQ(manager->canvas.Get(), canvasNode->GetComponent<Engine::Canvas>());
    EXPECT_EQ(scaler->referenceResolution, Engine::Vector2(576, 1280));
    // A match of 1 scales by height: 1920 / 1280 gives 1.5 pixels per unit on this screen.
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    for (auto* screen :
         {static_cast<RecordingScreen*>(menu), static_cast<RecordingScreen*>(settings)}) {
        EXPECT_FALSE(screen->node()->activeSelf());
        EXPECT_EQ(screen->GetComponent<Engine::CanvasGroup>()->alpha, 0.0f);
        EXPECT_FALSE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts);
    }
    EXPECT_TRUE(deep->node()->activeSelf());  // not a top-level screen
    EXPECT_TRUE(plain->activeSelf());         // not a screen at all

    manager->Show<RecordingScreen>(false, false);
    manager->Show("Settings", false, false);
    EXPECT_EQ(StackNames(*manager), (Strings{"Menu", "Settings"}));
    // A second Init acts as a reset. It does not go through Hide, which would have added OnHide
    // lines to the journal.
    RaiseInit();
    EXPECT_TRUE(manager->stack.empty());
    EXPECT_FALSE(menu->node()->activeSelf());
    EXPECT_TRUE(journal == (Strings{"Menu.OnShow", "Settings.OnShow"})) << "Init runs no hooks";
}

TEST_F(UiManagerTest, ShowRunsTheHookAfterBecomingVisibleAndStacksOnce) {
    // Stays null if the hook runs before the screen is visible.
    Engine::Node* shownWhenHooked = nullptr;
    // Replaces the logging hook with a look at its own visibility, so the journal below has no
    // line for Probe.
    struct Probe : RecordingScreen {
        Engine::Node** seen = nullptr;
        void OnShow() override { *seen = Ui::IsActive(node()) ? node() : nullptr; }
    };
    auto* probe = MakeScreen<Probe>("Probe");
    probe->seen = &shownWhenHooked;
    // Probe was added after the Init in SetUp, so the event is raised again to hide it as well.
    RaiseInit();

    EXPECT_EQ(manager->Show("Probe", false, false), probe);
    EXPECT_EQ(shownWhenHooked, probe->node());

    EXPECT_EQ(manager->Show<RecordingScreen>(false, false),
              menu);  // first RecordingScreen, depth first
    EXPECT_EQ(manager->Show<::Test::OtherScreen>(false, false), settings);
    // Menu is already showing: its hook runs a second time, but it gets no second entry and keeps
    // its place before Settings.
    EXPECT_EQ(manager->Show("Menu", false, false), menu);
    EXPECT_EQ(StackNames(*manager), (Strings{"Probe", "Menu", "Settings"}));
    EXPECT_EQ(journal, (Strings{"Menu.OnShow", "Settings.OnShow", "Menu.OnShow"}));
    EXPECT_TRUE(manager->IsActive<::Test::OtherScreen>());
    EXPECT_TRUE(::Test::TestUiManager::IsElementOfType<::Test::OtherScreen>(settings));
    EXPECT_FALSE(::Test::TestUiManager::IsElementOfType<::Test::OtherScreen>(menu));
}

TEST_F(UiManagerTest, HideRunsTheHookWhileVisibleAndOnlyForAnActiveElement) {
    // Hiding what is not shown runs nothing and keeps the stack.
    manager->Show("Settings", false, false);
    // The element is still returned, although nothing was hidden.
    EXPECT_EQ(manager->Hide("Menu", false, false), menu);
    EXPECT_EQ(StackNames(*manager), (Strings{"Settings"}));
    EXPECT_TRUE(journal == (Strings{"Settings.OnShow"}));

    manager->Show("Menu", false, false);
    manager->Hide("Menu", false, false);
    // Menu is inactive by now, so this call adds no line to the journal.
    manager->Hide("Menu", false, false);
    EXPECT_EQ(journal, (Strings{"Settings.OnShow", "Menu.OnShow", "Menu.OnHide"}));
    EXPECT_FALSE(menu->node()->activeSelf());
    EXPECT_EQ(StackNames(*manager), (Strings{"Settings"}));

    // During a fade-out the node is still active, so a second hide runs the hook again.
    journal.clear();
    manager->Hide<::Test::OtherScreen>(true, false);
    EXPECT_TRUE(settings->node()->activeSelf());
    manager->Hide<::Test::OtherScreen>(true, false);
    EXPECT_EQ(journal, (Strings{"Settings.OnHide", "Settings.OnHide"}));
    // The screen leaves the stack as soon as it is told to hide, not when the fade ends and the
    // node goes inactive.
    EXPECT_TRUE(manager->stack.empty());
    tw.StepSeconds(0.3);
    EXPECT_FALSE(settings->node()->activeSelf());
    EXPECT_FALSE(manager->IsActive<::Test::OtherScreen>());
}

TEST_F(UiManagerTest, DataGoesToTheDataHookAndMissingRequiredDataIsLogged) {
    struct Case {
        const char* what;
        bool needsData;
        bool withData;
        // Written for a show; the hide cases derive their name from it.
        std::string hook;
        bool error;
    };
    const Case cases[] = {
        {"plain show", false, false, "OnShow", false},
        {"data given", false, true, "OnShow(data)", false},
        {"required data given", true, true, "OnShow(data)", false},
        {"required data missing", true, false, "OnShow", true},
    };
    for (const Case& c : cases) {
        for (bool show : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (show ? " on show" : " on hide"));
            // Puts Menu back to hidden and the stack to empty, so that no case depends on the one
            // before.
            RaiseInit();
            journal.clear();
            tw.log().Clear();
            // Only the direction under test asks for data, so the Show that prepares a hide cannot
            // log an error of its own.
            menu->showNeedsData = show && c.needsData;
            menu->hideNeedsData = !show && c.needsData;
            // An empty std::any stands for no data and must lead to the hook without a parameter,
            // although it is passed like any other value.
            const std::any data = c.withData ? std::any(7) : std::any();
            // A hide runs its hook only on an active element, so Menu is shown first and the line
            // this leaves is cleared.
            if (!show) manager->Show("Menu", false, false, 1, 7);
            journal.clear();
            if (show) {
                manager->Show("Menu", false, false, 1, data);
            } else {
                manager->Hide("Menu", false, false, 1, data);
            }
            std::string hook = c.hook;
            // "OnShow" is six characters long, so "OnShow(data)" becomes "OnHide(data)".
            if (!show) hook.replace(0, 6, "OnHide");
            // Missing data does not stop the call: the plain hook runs and the error is logged
            // besides.
            EXPECT_EQ(journal, (Strings{"Menu." + hook}));
            const std::string text =
                std::string("UI element \"Menu\" requires data passed to its ") +
                (show ? "OnShow" : "OnHide");
            EXPECT_EQ(tw.log().Contains(LogLevel::Error, text), c.error);
            EXPECT_EQ(tw.log().Count(LogLevel::Error), c.error ? 1u : 0u);
        }
    }
    menu->showNeedsData = menu->hideNeedsData = false;
    // Passed as a std::string because std::any_cast needs the exact stored type; a bare literal
    // would be stored as a pointer and the cast would throw.
    manager->Show("Menu", false, false, 1, std::string("level 3"));
    EXPECT_EQ(std::any_cast<std::string>(menu->lastData), "level 3");
}

TEST_F(UiManagerTest, MissingOrForeignObjectsAreLoggedAndChangeNothing) {
    manager->Show("Settings", false, false);
    journal.clear();
    struct Case {
        const char* name;
        const char* error;
    };
    // An absent name, a path whose first part exists but whose last does not, and a node that
    // exists without being a UiElement. Each one returns null, logs one error and leaves the stack
    // alone.
    const Case cases[] = {
        {"Missing", "UI object \"Missing\" not found"},
        {"Menu/Nope", "UI object \"Menu/Nope\" not found"},
        {"Plain", "UI object \"Plain\" is not a UiElement"},
    };
    for (const Case& c : cases) {
        for (bool show : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (show ? " shown" : " hidden"));
            tw.log().Clear();
            EXPECT_EQ(show ? manager->Show(c.name) : manager->Hide(c.name), nullptr);
            EXPECT_TRUE(tw.log().Contains(LogLevel::Error, c.error));
            EXPECT_EQ(tw.log().Count(LogLevel::Error), 1u);
        }
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(StackNames(*manager), (Strings{"Settings"}));
    EXPECT_TRUE(plain->activeSelf());

    // A path reaches a deeper element.
    EXPECT_EQ(manager->Show("Menu/Deep", false, false), deep);
    // Only Deep is stacked; its parent Menu is not added along with it.
    EXPECT_EQ(StackNames(*manager), (Strings{"Settings", "Deep"}));
}

TEST_F(UiManagerTest, TypedShowOfAnAbsentTypeIsLoggedByTypeName) {
    struct Absent : UiElement {};
    EXPECT_EQ(manager->Show<Absent>(), nullptr);
    EXPECT_EQ(manager->Hide<Absent>(), nullptr);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 2u);
    // The match starts inside the quoted name, so qualifiers in front of Absent do not matter.
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Absent\" not found"));
    EXPECT_FALSE(manager->IsActive<Absent>());
}

// Found screens are remembered, but never one that is gone or no longer under the canvas.
TEST_F(UiManagerTest, TypedLookupsFollowScreensThatGoOrMove) {
    EXPECT_EQ(manager->Get<::Test::OtherScreen>(), settings);
    // The lookup above has just found this screen, so a remembered result would now refer to a
    // destroyed one.
    Engine::DestroyImmediate(settings->node());
    EXPECT_EQ(manager->Get<::Test::OtherScreen>(), nullptr);
    auto* again = MakeScreen<::Test::OtherScreen>("SettingsAgain");
    EXPECT_EQ(manager->Get<::Test::OtherScreen>(), again);
    // The screen is alive but outside the canvas, which counts as not found. Once it is moved back
    // it has to be found again, so a failed lookup must not be remembered either.
    again->node()->SetParent(nullptr);
    EXPECT_EQ(manager->Get<::Test::OtherScreen>(), nullptr);
    again->node()->SetParent(canvasNode);
    EXPECT_EQ(manager->Show<::Test::OtherScreen>(false, false), again);
}

TEST_F(UiManagerTest, ManagerWithoutCanvasFindsNothing) {
    // Bare has no canvas below it, and sitting under another manager's canvas does not lend it
    // one: Menu exists but is not found.
    auto* bare = tw.world().CreateNode("Bare", canvasNode)->AddComponent<::Test::TestUiManager>();
    EXPECT_EQ(bare->Get<RecordingScreen>(), nullptr);
    EXPECT_FALSE(bare->IsActive<RecordingScreen>());
    EXPECT_EQ(bare->Show("Menu"), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "UI object \"Menu\" not found"));
}

TEST_F(UiManagerTest, EndRunsDataLessHideHooksOldestFirstAndHidesNothing) {
    manager->Show("Settings", false, false);
    // Shown with data, yet End calls the hide hook without any.
    manager->Show("Menu", false, false, 1, 5);
    journal.clear();
    EventManager::Call<Events::Core::End>();
    EXPECT_EQ(journal, (Strings{"Settings.OnHide", "Menu.OnHide"}));
    // End runs hooks only; unlike Hide it leaves both the stack and the nodes as they were.
    EXPECT_EQ(StackNames(*manager), (Strings{"Settings", "Menu"}));
    EXPECT_TRUE(menu->node()->activeSelf());
    EXPECT_TRUE(settings->node()->activeSelf());
}

TEST_F(UiManagerTest, InvokeReachesRegisteredMethodsAndLogsTheRest) {
    manager->Invoke("ShowSettingsMenu");
    manager->Invoke("ShowMessage", {std::string("No internet")});
    // A string literal is accepted for a method registered with std::string.
    manager->Invoke("ShowMessage", {"literal"});
    manager->Invoke("ShowChallengeAfterSceneLoad", {int32_t{4}});
    EXPECT_EQ(manager->calls, (Strings{"ShowSettingsMenu", "ShowMessage No internet",
                                       "ShowMessage literal", "Challenge 4"}));
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);

    manager->Invoke("HideSettingsMenu");
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "UI method \"HideSettingsMenu\" not found"));
    tw.log().Clear();
    manager->Invoke("ShowMessage");
    // The text "4" is not converted to a number; it counts as a wrong argument, just like the
    // missing one above.
    manager->Invoke("ShowChallengeAfterSceneLoad", {std::string("4")});
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error,
                                  "UI method \"ShowMessage\" called with wrong arguments"));
    // Neither rejected call reached its method, so only the four calls from the first half are
    // there.
    EXPECT_EQ(manager->calls.size(), 4u);
}

TEST_F(UiManagerTest, DragThresholdScalesWithDensityFromTheFirstValueFound) {
    auto& events = *Engine::EventSystem::current();
    struct Case {
        float dpi;
        int threshold;
    };
    // The threshold is 10 * dpi / 160 with a floor of 10: 320 gives 20, 480 gives 30, 250 gives
    // 15.625 cut to 15, and 120 would give 7.5 but stays at 10.
    const Case cases[] = {{320, 20}, {120, 10}, {480, 30}, {250, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        Engine::Screen::SetDpi(c.dpi);
        RaiseInit();
        // Each Init scales this stored base and not the previous result. Otherwise 120 dpi coming
        // after 320 would turn 20 into 15 instead of 10.
        EXPECT_EQ(manager->defaultPixelDragThreshold, 10);
        EXPECT_EQ(events.pixelDragThreshold, c.threshold);
    }
}

TEST_F(UiManagerTest, SafeAreaElementsAreAdjustedAtTheFirstInitOnly) {
    // A fresh manager, so its first Init sees the notch.
    Engine::Screen::SetSize(1080, 2400);
    // The safe area ends 90 pixels below the top of the 2400 pixel screen and reaches the other
    // three edges.
    Engine::Screen::SetSafeArea({0, 0, 1080, 2310});
    Engine::Node* root = tw.world().CreateNode("NotchUI");
    Engine::Node* canvas = tw.world().CreateNode("Canvas", root);
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    Engine::Node* top = tw.world().CreateNode("Top", canvas);
    auto* topRect = top->AddComponent<Engine::RectTransform>();
    topRect->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {100, 50});
    top->AddComponent<SafeAreaUiElement>();
    Engine::Node* panel = tw.world().CreateNode("Panel", canvas);
    auto* panelRect = panel->AddComponent<Engine::RectTransform>();
    panelRect->Stretch();
    panel->AddComponent<SafeAreaUiElement>();
    panel->SetActive(false);  // inactive ones are adjusted too
    // Added when the canvas and both safe area elements are already below its node.
    auto* notched = root->AddComponent<::Test::TestUiManager>();

    RaiseInit();
    EXPECT_TRUE(notched->safeAreaElementsAdjusted);
    // The scale is 2400 / 1280 = 1.875, so 90 pixels are 48 units; less 13 that leaves 35, and -20
    // becomes -55.
    EXPECT_NEAR(topRect->anchoredPosition().y, -20 - 35,
                1e-3);  // inset 48 units less the 13 margin
    // A stretched element is not moved as a whole: its top edge comes down by 35 and its bottom
    // edge stays.
    EXPECT_NEAR(panelRect->offsetMax().y, -35, 1e-3);
    EXPECT_NEAR(panelRect->offsetMin().y, 0, 1e-3);  // no inset at the bottom
    // Another adjustment would take off 35 more and give -90, so the manager has to remember that
    // it is done.
    RaiseInit();
    EXPECT_NEAR(topRect->anchoredPosition().y, -55, 1e-3);
}

TEST_F(UiManagerTest, GameStartsOnlyFromTapsOffTheUi) {
    Engine::Node* button = tw.world().CreateNode("Button", canvasNode);
    button->AddComponent<Engine::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                       {0, 0}, {200, 200});
    button->AddComponent<Engine::Image>();
    // The screen centre, over the button's image; the later point at 20, 20 has no UI under it.
    tw.PointerMove({540, 960});
    tw.Step();
    EXPECT_FALSE(UiManagerBase::CanStartGame());
    EXPECT_TRUE(Ui::IsPointerOverUIObject());
    tw.PointerMove({20, 20});
    tw.Step();
    EXPECT_TRUE(UiManagerBase::CanStartGame());
    EXPECT_FALSE(Ui::IsPointerOverUIObject());
    // The gate can veto the start even where no UI is under the pointer.
    UiManagerBase::ConnectivityGate() = [] { return false; };
    EXPECT_FALSE(UiManagerBase::CanStartGame());
    // The gate is static and outlives this test, so leaving it set would block the start of the
    // game in later tests.
    UiManagerBase::ConnectivityGate() = nullptr;
}

TEST_F(UiManagerTest, UiCameraIsTheOneTheCanvasIsSeenThrough) {
    EXPECT_EQ(manager->GetUiCamera(), nullptr);
    Engine::Node* cameraNode = tw.world().CreateNode("UICamera");
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    // The canvas refers to the camera's node, while GetUiCamera returns the Camera component on
    // that node, or null while none is set.
    manager->canvas->worldCamera = cameraNode;
    EXPECT_EQ(manager->GetUiCamera(), camera);
}

}  // namespace
