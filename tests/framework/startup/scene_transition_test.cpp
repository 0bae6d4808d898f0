#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/startup/startup_manager.h"
#include "tests/support/test_world.h"

namespace {

TEST(SceneTransitionNames, NamesAndScenesMapBothWays) {
    using Scene = SceneTransitionManager::Scene;
    EXPECT_EQ(SceneTransitionManager::GetSceneName(Scene::NONE), "None");
    EXPECT_EQ(SceneTransitionManager::GetSceneName(Scene::STARTUP), "StartupScene");
    EXPECT_EQ(SceneTransitionManager::GetSceneName(Scene::GAME), "GameScene");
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
    tw.world().CreateNode("Preferences")->AddComponent<Preferences>();
    tw.Step();
    EXPECT_EQ(resources->PendingLoadingNames(),
              (std::vector<std::string>{"Tweens", "Garbage collection"}));
}

}  // namespace
