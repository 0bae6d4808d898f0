#pragma once
// A test world with the progression managers on a started loading queue, a ProgressionConfig
// given in code, the LoadLevel announcements recorded, and helpers that play the scene cycle
// (End, PreInit, Init) and read the save files once the save queue has written them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/save/game_save.h"
#include "framework/core/save/game_save_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/progression.h"
#include "framework/progression/score_manager.h"
#include "tests/support/save_record.h"
#include "tests/support/test_world.h"

namespace ProgressionTest {

using Bytes = std::vector<uint8_t>;
using Events::Progression::LevelType;

using Record = Test::SaveRecord;

// "progress.bin": the common level, its best progress percent and the bonus level.
inline Bytes Progress(int32_t common, int32_t percent, int32_t bonus) {
    return Record(0).Int(common).Int(percent).Int(bonus).bytes;
}

struct Announced {
    LevelType type;
    int32_t number;
    bool operator==(const Announced&) const = default;
};

inline ProgressionConfig MakeConfig(int32_t common, int32_t bonus, std::vector<int32_t> unique,
                                    int32_t minPerBonus, int32_t maxPerBonus) {
    ProgressionConfig config;
    config.commonLevelCount = common;
    config.bonusLevelCount = bonus;
    config.uniqueLevels = std::move(unique);
    config.minLevelsPerBonus = minPerBonus;
    config.maxLevelsPerBonus = maxPerBonus;
    return config;
}

class Fixture : public ::testing::Test {
  protected:
    // Files to place in the saves folder before the managers load.
    virtual void BeforeLoad() {}

    void Launch(const ProgressionConfig& config = MakeConfig(10, 3, {1, 2}, 3, 3)) {
        managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<MessageManager>();
        resources = managers->AddComponent<ResourceManager>();
        managers->AddComponent<Internal::GameSaveManager>();
        managers->AddComponent<Progression>()->config = std::make_shared<ProgressionConfig>(config);
        challenges = managers->AddComponent<ChallengesManager>();
        levels = managers->AddComponent<LevelManager>();
        gems = managers->AddComponent<GemManager>();
        scores = managers->AddComponent<ScoreManager>();
        EventManager::AddListener<Events::Progression::LoadLevel>(
            managers, [this](const Events::Progression::LoadLevel& e) {
                announced.push_back({e.levelType, e.levelNumber});
            });
        EventManager::AddListener<Events::Progression::Restart>(managers, [this] { ++restarts; });
        BeforeLoad();
        tw.Step();  // Start: the managers queue their loading work
        resources->ProcessLoadingQueue();
        ASSERT_TRUE(tw.StepUntil([this] { return resources->IsLoadingDone(); }));
        Flush();
    }

    // One game scene: End (none before the first), PreInit, Init; returns what was announced.
    Announced NextScene() {
        if (scenes++ > 0) EventManager::Call<Events::Core::End>();
        EventManager::Call<Events::Core::PreInit>();
        EventManager::Call<Events::Core::Init>();
        EXPECT_FALSE(announced.empty());
        return announced.empty() ? Announced{LevelType::COMMON, -1} : announced.back();
    }
    void Win() { EventManager::Call(Events::Progression::Win()); }
    void Fail(int32_t percent = 0) { EventManager::Call(Events::Progression::Fail(percent, true)); }

    // Lets the save queue write everything it holds.
    void Flush() {
        auto* queue = Internal::GameSaveManager::instance.Get();
        ASSERT_NE(queue, nullptr);
        for (int i = 0; i < 200 && (queue->writing() || !queue->queue().empty()); ++i) {
            tw.Step();
            Engine::Platform::fileWriter().WaitIdle();
        }
        tw.Step();
        ASSERT_TRUE(queue->queue().empty());
    }
    std::filesystem::path SavePath(const std::string& name) const {
        return tw.dataDir() / "Saves" / name;
    }
    Bytes FileBytes(const std::string& name) {
        Flush();
        std::ifstream in(SavePath(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void PlaceFile(const std::string& name, const Bytes& bytes) {
        std::filesystem::create_directories(SavePath(name).parent_path());
        std::ofstream out(SavePath(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Whether anything for `name` waits in the save queue or is being written.
    bool SavePending(const std::string& name) const {
        for (const auto& e : Internal::GameSaveManager::instance->queue())
            if (e.name == name) return true;
        return false;
    }

    ::Test::TestWorld tw;
    Engine::Node* managers = nullptr;
    ResourceManager* resources = nullptr;
    ChallengesManager* challenges = nullptr;
    LevelManager* levels = nullptr;
    GemManager* gems = nullptr;
    ScoreManager* scores = nullptr;
    std::vector<Announced> announced;
    int restarts = 0;
    int scenes = 0;
};

}  // namespace ProgressionTest
