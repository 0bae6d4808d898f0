#pragma once
// Counts the consecutive calendar days (on the local clock) on which the game has run. The day
// is checked at start-up and every DAY_CHECK_INTERVAL seconds, so a game left running across
// midnight counts the new day. Kept in "retention.bin".
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/platform/local_date_time.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

class RetentionManager final : public PersistentManager {
  public:
    static constexpr int32_t SAVE_FILE_VERSION = 0;
    static constexpr std::string_view SAVE_FILE_NAME = "retention.bin";
    static constexpr float DAY_CHECK_INTERVAL = 5.0f;  // seconds of scaled game time

    static inline Singleton::Instance<RetentionManager> instance;

    RetentionManager() : PersistentManager("RetentionManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    int32_t GetConsecutiveDayCount() const { return consecutiveDayCount; }
    Engine::LocalDateTime GetFirstTime() const { return firstTime; }
    Engine::LocalDateTime GetConsecutiveStartTime() const { return consecutiveStartTime; }

    void Awake() override;

  private:
    void Init() override;
    void Serialize(SaveArchive& archive) override;
    void CheckDay();
    Engine::Routine DayCheckRoutine();

    Engine::LocalDateTime firstTime;
    Engine::LocalDateTime consecutiveStartTime;
    int32_t consecutiveDayCount = 1;
    Engine::RoutineHandle dayCheck;
};
