/*
 * Covers the parts of start-up around scene changes: the mapping between Scene values and scene
 * names, the wait of StartupManager for preferences before it fills the loading queue, and the
 * overlay that SceneTransitionManager fades. The overlay test puts a cover over a button and
 * counts the clicks that get through while the cover lifts and while it comes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/startup/startup_manager.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/test_world.h"

namespace {

TEST(SceneTransitionNames, NamesAndScenesMapBothWays) {
    using Scene = SceneTransitionManager::Scene;
    EXPECT_EQ(SceneTransitionManager::GetSceneName(Scene::NONE), "None");
    EXPECT_EQ(SceneTransitionManager::GetSceneName(Scene::STARTUP), "StartupScene");
    EXPECT_EQ(SceneTransitionManager::GetSceneName(Scene::GAME), "GameScene");
    // A value outside the enum gets a text of its own; in the other direction an unknown name
    // falls back to NONE.
    EXPECT_EQ(SceneTransitionManager::GetSceneName(static_cast<Scene>(7)), "undefined");
    EXPECT_EQ(SceneTransitionManager::GetSceneByName("GameScene"), Scene::GAME);
    EXPECT_EQ(SceneTransitionManager::GetSceneByName("StartupScene"), Scene::STARTUP);
    EXPECT_EQ(SceneTransitionManager::GetSceneByName("Other"), Scene::NONE);
}

// Without preferences the start-up waits, frame after frame, and queues nothing.
TEST(StartupManagerWait, WaitsForPreferencesBeforeQueueingAnything) {
    ::Test::TestWorld tw;
    Engine::Node* managers = tw.world().CreateNode("Managers");
    managers->AddComponent<EventManager>();
    auto* resources = managers->AddComponent<ResourceManager>();
    managers->AddComponent<StartupManager>();
    tw.Step(30);
    EXPECT_TRUE(resources->PendingLoadingNames().empty());
    EXPECT_FALSE(resources->IsLoadingDone());
    // The component's presence is enough to end the wait: one step later the first items are
    // queued.
    tw.world().CreateNode("Preferences")->AddComponent<Preferences>();
    tw.Step();
    EXPECT_EQ(resources->PendingLoadingNames(),
              (std::vector<std::string>{"Tweens", "Garbage collection"}));
}

// The overlay takes taps while it covers the screen, and lets them through from the moment it
// starts to lift: a player taps what shows through it (a slow device can take that long).
class SceneTransitionOverlayTest : public ::Test::UiFixture {};

TEST_F(SceneTransitionOverlayTest, TapsReachTheScreenFromTheMomentTheOverlayStartsToLift) {
    Engine::Node* canvas = MakeCanvas();
    int clicks = 0;
    MakeImage("Button", canvas, {0, 0}, {200, 100})
        ->node()
        ->AddComponent<Engine::Button>()
        ->onClick.AddListener([&clicks] { ++clicks; });
    Engine::Node* overlay = MakeCanvas("SceneTransitionOverlay", 1.0f, 1000);
    overlay->SetParent(tw.world().CreateNode("Other"), false);
    auto* group = overlay->AddComponent<Engine::CanvasGroup>();
    group->alpha = 1;
    group->blocksRaycasts = true;
    // Stretched over the whole overlay. The group blocks taps only where it has a graphic to hit,
    // so the cover needs this Image.
    MakeRect("Cover", overlay, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
        ->AddComponent<Engine::Image>();
    // Nothing here hands the overlay to the manager, which has to find it by itself.
    auto* transitions =
        tw.world().CreateNode("Transitions")->AddComponent<SceneTransitionManager>();
    const Engine::Vector2 onButton{540, 960};

    tw.Tap(onButton);
    EXPECT_EQ(clicks, 0);
    transitions->FadeOverlay(0);
    tw.Step();
    // Guards the next check: with the alpha still above 0.7, a click that gets through shows that
    // input is released at the start of the fade and not at its end.
    ASSERT_GT(transitions->GetOverlayAlpha(), 0.7f);  // still mostly covered
    tw.Tap(onButton);
    EXPECT_EQ(clicks, 1);

    tw.Step(30);  // lifted
    // The way back is not symmetrical: taps are blocked from the first step, while the overlay is
    // still almost clear, so the count stays at 1.
    transitions->FadeOverlay(1);
    tw.Step();
    ASSERT_LT(transitions->GetOverlayAlpha(), 0.3f);  // still mostly clear
    tw.Tap(onButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
