#include "framework/core/sessions/retention_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"

namespace {

// Whole days since 0001-01-01, counted on the ticks so that no stored value can overflow.
int64_t DayNumber(Engine::LocalDateTime t) {
    const int64_t ticks = t.ticks().count();
    const int64_t day = Engine::LocalDateTime::TICKS_PER_DAY;
    return ticks / day - (ticks % day < 0 ? 1 : 0);
}

Engine::LocalDateTime Now() {
    return Engine::Platform::localClock().Now();
}

}  // namespace

void RetentionManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void RetentionManager::Start() {
    EventManager::AddListener<Events::DataStorage::CloudSaveLoaded>(this, [this] { Load(); });
    if (!ResourceManager::instance) {
        Engine::Log::Error("RetentionManager: no ResourceManager to run its start-up work");
        return;
    }
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<RetentionManager>(this)] {
            if (self) self->Init();
        },
        "RetentionManager");
}

void RetentionManager::Init() {
    Load();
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
    const int64_t last = DayNumber(consecutiveStartTime) + consecutiveDayCount - 1;
    if (today == last) return;
    if (today == last + 1) {
        consecutiveDayCount =
            consecutiveDayCount == INT32_MAX ? INT32_MAX : consecutiveDayCount + 1;
    } else {
        // A missed day, or a clock set back: the run starts again today.
        consecutiveDayCount = 1;
        consecutiveStartTime = now;
    }
    Save();
}

RetentionManager::Record RetentionManager::ReadRecord(GameSave& save) {
    Record r;
    r.firstTime = Engine::LocalDateTime(Engine::Ticks(save.ReadLong(0)));
    r.consecutiveStartTime = Engine::LocalDateTime(Engine::Ticks(save.ReadLong(0)));
    r.consecutiveDayCount = std::max(save.ReadInt(1), 1);
    return r;
}

void RetentionManager::Load() {
    if (!GameSave::Exists(SAVE_FILE_NAME)) {
        firstTime = consecutiveStartTime = Now();
        consecutiveDayCount = 1;
        Save();
        return;
    }
    GameSave save(GameSave::Type::READ, -1);
    save.Load(SAVE_FILE_NAME);
    const Record r = ReadRecord(save);
    firstTime = r.firstTime;
    consecutiveStartTime = r.consecutiveStartTime;
    consecutiveDayCount = r.consecutiveDayCount;
}

void RetentionManager::Save() const {
    GameSave save(GameSave::Type::WRITE, SAVE_FILE_VERSION);
    save.WriteLong(firstTime.ticks().count());
    save.WriteLong(consecutiveStartTime.ticks().count());
    save.WriteInt(consecutiveDayCount);
    save.Save(SAVE_FILE_NAME);
}

void RegisterRetentionManagerTypes() {
    Engine::Reflect::Component<RetentionManager>("RetentionManager");
}
