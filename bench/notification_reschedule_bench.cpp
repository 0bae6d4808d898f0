// The standard notifications planned at start-up: the whole table of moments checked against
// the limits and policies, contents built, each one sent to the desktop service, the save
// record queued and the schedule file's contents handed to the writer. Must stay well under
// a millisecond: it runs inside a loading-queue frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/notifications/notification_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/utils/d_random.h"

namespace {

// Writes complete at once without touching the disk: the benchmark times the main thread.
class DiscardingWriter final : public Engine::FileWriter {
  public:
    Engine::WriteTicket Submit(Engine::FileWriteJob) override {
        auto state = std::make_shared<Engine::detail::WriteState>();
        state->done.store(true);
        return Engine::WriteTicket(std::move(state));
    }
    void WaitIdle() override {}
};

void BM_StartUpReschedule(benchmark::State& state) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("racer-bench-" + std::to_string(rd()));
    Engine::Application::SetPersistentDataPath(dir);
    DiscardingWriter writer;
    Engine::Platform::SetFileWriter(&writer);
    // Thursday evening, as in the tests: the fullest plan of the week.
    Engine::FakeLocalClock clock(Engine::LocalDateTime::FromCivil(2026, 12, 24, 18, 0));
    Engine::Platform::SetLocalClock(&clock);
    Engine::DesktopNotificationService::Options options;
    options.file = dir / Engine::DesktopNotificationService::FILE_NAME;
    options.clock = &clock;
    options.writer = &writer;
    Engine::DesktopNotificationService service(std::move(options));
    Engine::Platform::SetLocalNotifications(&service);
    Utils::DRandom::R() = Utils::DRandom::Generator(7);
    {
        Engine::World world;
        Engine::Node* managers = world.CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<MessageManager>();
        managers->AddComponent<Preferences>();
        auto* resources = managers->AddComponent<ResourceManager>();
        managers->AddComponent<Internal::GameSaveManager>();
        auto* manager = managers->AddComponent<NotificationManager>();
        auto config = std::make_shared<NotificationConfig>();
        if (!Engine::Resources::LoadData("Config/NotificationConfig", *config))
            state.SkipWithError("no NotificationConfig asset");
        manager->config = config;
        MessageManager::Listen("CommonLevel", [] { return 12; });
        world.Step();
        resources->AddToLoadingQueue([] {}, "LevelManager");
        resources->ProcessLoadingQueue();
        for (int i = 0; i < 100 && !resources->IsLoadingDone(); ++i) world.Step();

        size_t planned = 0;
        for (auto _ : state) {
            // The switch turned on again plans a fresh set at the next game scene, exactly as
            // a start does.
            manager->OnPreferenceChanged();
            EventManager::Call<Events::Core::Init>();
            service.Update();
            planned = manager->GetSave().notifications.size();
        }
        state.counters["notifications"] = static_cast<double>(planned);
    }
    Engine::Platform::SetLocalNotifications(nullptr);
    Engine::Platform::SetLocalClock(nullptr);
    Engine::Platform::SetFileWriter(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StartUpReschedule)->Unit(benchmark::kMicrosecond);

}  // namespace
