#pragma once
// A test world for the analytics managers: the event bus, a loading queue, the save queue, a
// recording analytics facility and a local clock the test sets. Launch() starts the managers
// the test added and runs the loading queue to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "tests/support/analytics_capture.h"
#include "tests/support/save_record.h"
#include "tests/support/test_world.h"

namespace AnalyticsTest {

using Bytes = std::vector<uint8_t>;

using Record = Test::SaveRecord;

class LocalClockOverride {
  public:
    LocalClockOverride() { Engine::Platform::SetLocalClock(&clock); }
    ~LocalClockOverride() { Engine::Platform::SetLocalClock(nullptr); }
    Engine::FakeLocalClock clock{Engine::LocalDateTime::FromCivil(2026, 1, 5, 18, 30)};
};

class Fixture : public ::testing::Test {
  protected:
    Fixture() {
        managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        resources = managers->AddComponent<ResourceManager>();
        managers->AddComponent<Internal::GameSaveManager>();
    }

    // Runs the managers' start-up work.
    void Launch() {
        tw.Step();
        resources->ProcessLoadingQueue();
        ASSERT_TRUE(tw.StepUntil([this] { return resources->IsLoadingDone(); }));
    }
    void SceneStart() { EventManager::Call<Events::Core::Init>(); }

    std::filesystem::path SavePath(std::string_view name) const {
        return tw.dataDir() / "Saves" / name;
    }
    // The file once the save queue has written everything.
    Bytes FileBytes(std::string_view name) {
        for (int i = 0; i < 50; ++i) {
            tw.Step();
            Engine::Platform::fileWriter().WaitIdle();
        }
        std::ifstream in(SavePath(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void PlaceFile(std::string_view name, const Bytes& bytes) {
        std::filesystem::create_directories(SavePath(name).parent_path());
        std::ofstream out(SavePath(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    ::Test::TestWorld tw;
    ::Test::AnalyticsCapture analytics;
    LocalClockOverride clock;
    Engine::Node* managers = nullptr;
    ResourceManager* resources = nullptr;
};

}  // namespace AnalyticsTest
