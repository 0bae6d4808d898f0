#pragma once
// The player's gem balance: gems come in with AddGems and go out with SpendGems, and every
// change is announced with GemCountChanged. Single gems picked up in a race are saved at the
// end of the level; rewards and spending are saved at once. Kept in "gems.bin".
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

class GemManager final : public PersistentManager {
  public:
    static constexpr std::string_view SAVE_FILE_NAME = "gems.bin";
    static constexpr int32_t SAVE_FILE_VERSION = 0;

    static inline Singleton::Instance<GemManager> instance;

    GemManager() : PersistentManager("GemManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    int32_t GetGemCount() const { return gemCount; }
    int32_t GetCurrentLevelCollectedGemCount() const { return currentLevelGemsCollected; }

    void Awake() override;

  private:
    void RegisterListeners() override;
    void Init() override;
    void Serialize(SaveArchive& archive) override;
    void RegisterCommands();
    void AddGems(int32_t count);
    void SpendGems(int32_t count);
    void OnLevelEnd();
    // The console's gem commands.
    void SetGemsCommand(int32_t count);
    static void AddGemsCommand(int32_t count);
    void SpendGemsCommand(int32_t count) const;

    int32_t gemCount = 0;
    int32_t currentLevelGemsCollected = 0;
};
