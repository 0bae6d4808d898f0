// The developer console in the real start-up and game scenes: its window object, lines typed
// into the log console, "reset" and "toggleui" on R and U, and no shortcut while it is open.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/platform/log_console.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/progression/gem_manager.h"
#include "tests/support/test_world.h"

namespace {

using DInternal::DebugConsole;
using Engine::KeyCode;

// Each test begins in the start-up scene and lets it run on into the game. A restart shows up here
// as a Core::End event, counted in `ends`.
class DebugConsoleGameTest : public ::testing::Test {
  protected:
    DebugConsoleGameTest() {
        EXPECT_TRUE(Engine::SceneManager::LoadScene("StartupScene"));
        listener = tw.world().CreateNode("Listener");
        tw.world().DontDestroyOnLoad(listener);  // heard across the game scene's load
        EventManager::AddListener<Events::Core::End>(listener, [this] { ++ends; });
    }
    // True once the game's UI manager exists and the load progress is exactly 1. Either instance
    // may still be null during start-up, so `t` is tested before it is read.
    bool Settled() const {
        const SceneTransitionManager* t = SceneTransitionManager::instance.Get();
        return UiManagerBase::main.Get() && t && t->GetSceneLoadProgress() == 1.0f;
    }

    Engine::LogConsole console;  // as the window has it
    ::Test::TestWorld tw;
    Engine::Node* listener = nullptr;
    int ends = 0;
};

TEST_F(DebugConsoleGameTest, RestartsOnlyOnceStartUpIsOverAndNeverWhileTheConsoleIsOpen) {
    tw.Step(20);
    EXPECT_FALSE(Settled());
    tw.PressKey(KeyCode::R);  // the start-up transition is under way
    ASSERT_TRUE(tw.StepUntil([&] { return Settled(); }));
    // Had the early R been held back until loading was over, its restart would come within this
    // second, so the count is read only afterwards.
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 0);
    Engine::Node* window = tw.world().dontDestroyOnLoadScene().Find("Console");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(DebugConsole::IsVisible());

    DebugConsole::Show();
    EXPECT_TRUE(DebugConsole::IsVisible());
    tw.PressKey(KeyCode::R);
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 0) << "the keys are the console's while it is open";

    // The console is closed from the log console's side, not through DebugConsole, and R must work
    // again straight away.
    console.SetOpen(false);
    tw.PressKey(KeyCode::R);
    ASSERT_TRUE(tw.StepUntil([&] { return ends == 1; }, 3));
    // Shift is held for a step before R, so the press arrives with it already down, and the count
    // must stay at 1.
    tw.KeyDown(KeyCode::LeftShift);
    tw.Step();
    tw.PressKey(KeyCode::R);  // R has no shift command
    tw.KeyUp(KeyCode::LeftShift);
    tw.StepSeconds(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(DebugConsoleGameTest, TypedLinesRunAndUTogglesEveryUiManagersCanvas) {
    ASSERT_TRUE(tw.StepUntil([&] { return Settled(); }));
    GemManager* gems = GemManager::instance.Get();
    ASSERT_NE(gems, nullptr);
    // The gems are compared with their starting count, which need not be zero.
    const int32_t before = gems->GetGemCount();
    console.Submit("addgems 50");
    EXPECT_EQ(gems->GetGemCount(), before + 50);
    EXPECT_EQ(console.Complete("toggle"), "toggleui ");

    // One flag for each UI manager that has a canvas, in the order found, so two readings can be
    // compared element by element.
    const auto canvases = [&] {
        std::vector<bool> on;
        for (UiManagerBase* ui : tw.world().FindObjectsOfType<UiManagerBase>(true))
            if (ui->canvas) on.push_back(ui->canvas->enabled());
        return on;
    };
    const std::vector<bool> shown = canvases();
    // With no canvases the comparisons below would match empty lists and prove nothing.
    ASSERT_FALSE(shown.empty());
    tw.PressKey(KeyCode::U);
    EXPECT_EQ(canvases(), std::vector<bool>(shown.size(), false));
    // The typed command undoes what the key did, so both work on the same state: {true, true}
    // becomes {false, false}, then {true, true} again.
    console.Submit("toggleui");
    EXPECT_EQ(canvases(), shown);
}

}  // namespace
