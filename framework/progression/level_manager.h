#pragma once
// Decides which level is played next and keeps the player's place: common levels in order
// (replayed in a fixed shuffled order after the last authored one, unique levels left out),
// bonus levels after a random number of common wins in a row, and challenge levels while a
// challenge is active. Announces the level with LoadLevel on every PreInit; persists its
// counters in "progress.bin".
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/progression/progression_config.h"

class LevelManager final : public PersistentManager {
  public:
    using LevelType = Events::Progression::LevelType;
    struct Level {
        bool isUnique = false;
    };

    static constexpr std::string_view SAVE_FILE_NAME = "progress.bin";
    static constexpr int32_t SAVE_FILE_VERSION = 0;
    // Level numbers stop counting here (a level a minute for two years); a stored number
    // beyond it is damage.
    static constexpr int32_t MAX_LEVEL_NUMBER = 1'000'000;

    static inline Singleton::Instance<LevelManager> instance;

    LevelManager() : PersistentManager("LevelManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    int32_t GetLevelNumber() const { return commonLevelNumber; }
    int32_t GetCommonLevelNumber() const { return commonLevelNumber; }
    int32_t GetBonusLevelNumber() const { return bonusLevelNumber; }
    int32_t GetCommonLevelCount() const { return config->CommonLevelCount(); }
    int32_t GetBonusLevelCount() const { return config->BonusLevelCount(); }
    int32_t GetRepeatableCommonLevelCount() const;
    bool IsBonusLevel() const { return bonusActivated; }
    int32_t GetCurrentLevelMaxProgressPercent() const { return currentLevelMaxProgressPercent; }
    int32_t GetPlaythroughIndex();
    void OnChestRoomJustClosed() { chestRoomLastCloseInitCount = initCount; }
    void _OverrideLevel(LevelType type, int32_t level);

    // The replay order of the repeatable common levels (built on first call).
    const std::vector<int32_t>& GetShuffledLevelNumbers();
    // The replay order of `numbers` (ascending) when `commonLevelCount` levels are authored.
    static std::vector<int32_t> ShuffleLevelNumbers(std::vector<int32_t> numbers,
                                                    int32_t commonLevelCount);
    // The authored level that the player's level `number` of kind `type` plays.
    int32_t RetargetLevelNumber(LevelType type, int32_t number);
    int32_t GetCurrentLevelPerBonusCount() const { return currentLevelPerBonusCount; }
    int32_t GetCommonLevelsPlayedInSequence() const { return commonLevelsPlayedInSequence; }
    bool WasBonusLevel() const { return wasBonusLevel; }

    void Awake() override;

  private:
    void RegisterListeners() override;
    void Init() override;
    void Serialize(SaveArchive& archive) override;
    void RegisterCommands();
    void OnPreInit();
    void OnWin();
    void OnFail(const Events::Progression::Fail& e);
    void DrawLevelsPerBonus();

    std::shared_ptr<const ProgressionConfig> config = std::make_shared<ProgressionConfig>();

    int32_t commonLevelNumber = 1;
    int32_t currentLevelMaxProgressPercent = 0;
    int32_t bonusLevelNumber = 1;
    int32_t currentLevelPerBonusCount = 0;
    int32_t commonLevelsPlayedInSequence = 0;
    bool bonusActivated = false;
    bool wasBonusLevel = false;
    bool isChallengeActivated = false;
    bool hasFailedLastLevel = false;
    std::vector<Level> levels;
    std::optional<std::vector<int32_t>> shuffledLevelNumbers;
    LevelType loadedLevelType = LevelType::COMMON;
    int32_t loadedLevelNumber = -1;
    int32_t loadedRetargetedLevelNumber = -1;
    int32_t initCount = 0;
    int32_t chestRoomLastCloseInitCount = -1000;
};
