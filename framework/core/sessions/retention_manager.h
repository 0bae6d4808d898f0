#pragma once
// Counts the consecutive calendar days (on the local clock) on which the game has run. The day
// is checked at start-up and every DAY_CHECK_INTERVAL seconds, so a game left running across
// midnight counts the new day. Kept in "retention.bin".
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/platform/local_date_time.h"
#include "framework/core/singleton/singleton.h"

class GameSave;

class RetentionManager final : public Engine::Component {
  public:
    static constexpr int32_t SAVE_FILE_VERSION = 0;
    static constexpr std::string_view SAVE_FILE_NAME = "retention.bin";
    static constexpr float DAY_CHECK_INTERVAL = 5.0f;  // seconds of scaled game time

    static inline Singleton::Instance<RetentionManager> instance;

    int32_t GetConsecutiveDayCount() const { return consecutiveDayCount; }
    Engine::LocalDateTime GetFirstTime() const { return firstTime; }
    Engine::LocalDateTime GetConsecutiveStartTime() const { return consecutiveStartTime; }

    void Awake() override;
    void Start() override;

    struct Record {
        Engine::LocalDateTime firstTime;
        Engine::LocalDateTime consecutiveStartTime;
        int32_t consecutiveDayCount = 1;
    };
    // The record of "retention.bin" after the version number; a count below 1 reads as 1.
    static Record ReadRecord(GameSave& save);

  private:
    void Init();
    void Load();
    void Save() const;
    void CheckDay();
    Engine::Routine DayCheckRoutine();

    Engine::LocalDateTime firstTime;
    Engine::LocalDateTime consecutiveStartTime;
    int32_t consecutiveDayCount = 1;
    Engine::RoutineHandle dayCheck;
};
