#pragma once
// A test world with a NotificationManager on a started loading queue, a fake clock standing
// at a chosen local time, the fake notification service of the platform, recorded analytics,
// a "CommonLevel" answer set by the test and a seeded random generator. Launch() can run
// again in the same data folder, as the next start of the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/platform/platform.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/notifications/notification_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/utils/d_random.h"
#include "tests/support/analytics_capture.h"
#include "tests/support/test_world.h"

namespace NotificationTest {

using Engine::LocalDateTime;
using Feel = NotificationConfig::Feel;
using namespace std::chrono_literals;

// Ten contents, each naming its own number so a test can see which one was used.
inline NotificationConfig MakeConfig(int32_t contents = 10) {
    NotificationConfig config;
    config.levelThresholds = {3, 6, 10, 15, 25, 40, 60};
    for (int32_t i = 0; i < contents; ++i)
        config.standardContents.push_back(
            {"Title " + std::to_string(i), "Text " + std::to_string(i), Feel::NONE, 0});
    return config;
}

class Fixture : public ::testing::Test {
  protected:
    Fixture() {
        Engine::Platform::SetLocalClock(&clock);
        Engine::Platform::SetLocalNotifications(&service);
        Utils::DRandom::R() = Utils::DRandom::Generator(7);
    }
    ~Fixture() override {
        Utils::DRandom::R() = savedRandom;
        Engine::Platform::SetLocalNotifications(nullptr);
        Engine::Platform::SetLocalClock(nullptr);
    }

    // One start of the game: the managers are made, the loading queue runs to its end.
    // `beforeLoading` runs once the managers have started, before their loading work.
    void Launch(NotificationConfig config = MakeConfig(),
                const std::function<void()>& beforeLoading = {}) {
        if (managers) {
            Flush();
            Engine::DestroyImmediate(managers);
        }
        managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<MessageManager>();
        preferences = managers->AddComponent<Preferences>();
        resources = managers->AddComponent<ResourceManager>();
        managers->AddComponent<Internal::GameSaveManager>();
        manager = managers->AddComponent<NotificationManager>();
        manager->config = std::make_shared<NotificationConfig>(std::move(config));
        MessageManager::Listen("CommonLevel", [this] { return commonLevel; });
        tw.Step();
        if (beforeLoading) beforeLoading();
        // The level is known before the notifications are planned.
        resources->AddToLoadingQueue([] {}, "LevelManager");
        resources->ProcessLoadingQueue();
        ASSERT_TRUE(tw.StepUntil([this] { return resources->IsLoadingDone(); }));
    }

    void GameSceneStart() { EventManager::Call<Events::Core::Init>(); }

    // Lets the save queue write everything it holds.
    void Flush() {
        auto* queue = Internal::GameSaveManager::instance.Get();
        ASSERT_NE(queue, nullptr);
        for (int i = 0; i < 200 && (queue->writing() || !queue->queue().empty()); ++i) {
            tw.Step();
            Engine::Platform::fileWriter().WaitIdle();
        }
    }

    std::vector<std::string> DesignEvents() const { return analytics.designNames(); }

    ::Test::TestWorld tw;
    ::Test::AnalyticsCapture analytics;
    // Thursday evening.
    Engine::FakeLocalClock clock{LocalDateTime::FromCivil(2026, 12, 24, 18, 0), 60min};
    Engine::FakeNotificationService service;
    Utils::DRandom::Generator savedRandom = Utils::DRandom::R();
    int32_t commonLevel = 12;
    Engine::Node* managers = nullptr;
    Preferences* preferences = nullptr;
    ResourceManager* resources = nullptr;
    NotificationManager* manager = nullptr;
};

}  // namespace NotificationTest
