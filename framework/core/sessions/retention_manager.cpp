/*
 * Keeps a run of consecutive days as a start time and a count, from which the last counted day is
 * derived. Init loads the record and starts a routine that calls CheckDay again and again;
 * CheckDay extends or restarts the run and saves only when the day has changed.
 */
#include "framework/core/sessions/retention_manager.h"

#include "engine/assets/reflection.h"
#include "engine/platform/platform.h"
#include "framework/core/singleton/singleton.h"

namespace {

// Whole days since 0001-01-01, counted on the ticks so that no stored value can overflow.
int64_t DayNumber(Engine::LocalDateTime t) {
    const int64_t ticks = t.ticks().count();
    const int64_t day = Engine::LocalDateTime::TICKS_PER_DAY;
    // Division truncates toward zero, so negative ticks need rounding down: tick -1 belongs to day
    // -1, not day 0.
    return ticks / day - (ticks % day < 0 ? 1 : 0);
}

Engine::LocalDateTime Now() {
    return Engine::Platform::localClock().Now();
}

}  // namespace

void RetentionManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void RetentionManager::Init() {
    // Must come before the routine, whose CheckDay compares against the loaded run and may save
    // over the record.
    Load();
    // Keeps a repeated Init from leaving two loops running.
    StopRoutine(dayCheck);
    dayCheck = StartRoutine(DayCheckRoutine());
}

Engine::Routine RetentionManager::DayCheckRoutine() {
    for (;;) {
        CheckDay();
        co_await Engine::Seconds(DAY_CHECK_INTERVAL);
    }
}

void RetentionManager::CheckDay() {
    const Engine::LocalDateTime now = Now();
    const int64_t today = DayNumber(now);
    // A run that starts on day 100 with count 3 was last counted on day 102. Day 103 makes the
    // count 4; day 104 restarts it at 1.
    const int64_t last = DayNumber(consecutiveStartTime) + consecutiveDayCount - 1;
    if (today == last) return;
    if (today == last + 1) {
        // The count stops at INT32_MAX instead of overflowing.
        consecutiveDayCount =
            consecutiveDayCount == INT32_MAX ? INT32_MAX : consecutiveDayCount + 1;
    } else {
        // A missed day, or a clock set back: the run starts again today.
        consecutiveDayCount = 1;
        consecutiveStartTime = now;
    }
    Save();
}

void RetentionManager::Serialize(SaveArchive& archive) {
    // A new player's run starts now. Ticks of 100 ns since 0001-01-01, local time.
    const int64_t now = Now().ticks().count();
    // The archive handles plain integers, so the times pass through locals. When writing, the
    // locals come back unchanged and the assignments below alter nothing.
    int64_t first = firstTime.ticks().count();
    int64_t start = consecutiveStartTime.ticks().count();
    archive.Long("firstTime", first, {.fallback = 0, .initial = now});
    archive.Long("consecutiveStartTime", start, {.fallback = 0, .initial = now});
    archive.Int("consecutiveDayCount", consecutiveDayCount,
                {.fallback = 1, .initial = 1, .min = 1});
    firstTime = Engine::LocalDateTime(Engine::Ticks(first));
    consecutiveStartTime = Engine::LocalDateTime(Engine::Ticks(start));
}

void RegisterRetentionManagerTypes() {
    Engine::Reflect::Component<RetentionManager>("RetentionManager");
}
