#include "framework/core/sessions/session_manager.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/session_analytics.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/data_storage_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/save/game_save.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"

namespace {

// The engine's real time keeps running while the machine sleeps, as a phone's does.
double RealTime() {
    return Engine::Time::realtimeSinceStartup();
}

}  // namespace

void SessionManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void SessionManager::Start() {
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnGameSceneInit(); });
    EventManager::AddListener<Events::Progression::Start>(
        this, [this] { SessionAnalytics::OnSessionLevel(sessionNum); });
    EventManager::AddListener<Events::Core::SessionStart>(this, [this] { OnSessionStart(); });
    EventManager::AddListener<Events::DataStorage::CloudSaveLoaded>(this, [this] { Load(); });
    if (!ResourceManager::instance) {
        Engine::Log::Error("SessionManager: no ResourceManager to run its start-up work");
        return;
    }
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<SessionManager>(this)] {
            if (self) self->Init();
        },
        "SessionManager");
}

void SessionManager::Init() {
    Load();
}

void SessionManager::OnGameSceneInit() {
    if (firstSessionSent) return;
    firstSessionSent = true;
    StartNewSession();
}

void SessionManager::StartNewSession() {
    // The count only grows, and stops at the largest number it can hold.
    sessionNum = sessionNum == INT32_MAX ? sessionNum : sessionNum + 1;
    Save();
    EventManager::Call<Events::Core::SessionStart>();
}

void SessionManager::OnSessionStart() const {
    SessionAnalytics::OnSessionTime(Engine::Platform::localClock().Now().hour());
    SessionAnalytics::OnSessionStart(sessionNum);
}

void SessionManager::OnApplicationPause(bool pause) {
    if (!firstSessionSent) return;
    if (pause) {
        if (paused) return;
        paused = true;
        pauseTime = RealTime();
        return;
    }
    if (!paused) return;
    paused = false;
    if (RealTime() - pauseTime >= NEW_SESSION_PAUSE_THRESHOLD) StartNewSession();
}

int32_t SessionManager::ReadRecord(GameSave& save) {
    // A negative count is damage; the count starts again from nothing rather than below it.
    return std::max(save.ReadInt(0), 0);
}

void SessionManager::Load() {
    if (!GameSave::Exists(SAVE_FILE_NAME)) {
        sessionNum = 0;
        Save();
        return;
    }
    GameSave save(GameSave::Type::READ, -1);
    save.Load(SAVE_FILE_NAME);
    sessionNum = ReadRecord(save);
}

void SessionManager::Save() const {
    GameSave save(GameSave::Type::WRITE, SAVE_FILE_VERSION);
    save.WriteInt(sessionNum);
    save.Save(SAVE_FILE_NAME);
}

void RegisterSessionManagerTypes() {
    Engine::Reflect::Component<SessionManager>("SessionManager");
}
