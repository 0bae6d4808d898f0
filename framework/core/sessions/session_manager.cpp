#include "framework/core/sessions/session_manager.h"

#include "engine/assets/reflection.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "framework/core/analytics/session_analytics.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/singleton/singleton.h"

namespace {

// The engine's real time keeps running while the machine sleeps, as a phone's does.
double RealTime() {
    return Engine::Time::realtimeSinceStartup();
}

}  // namespace

void SessionManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void SessionManager::RegisterListeners() {
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnGameSceneInit(); });
    EventManager::AddListener<Events::Progression::Start>(
        this, [this] { SessionAnalytics::OnSessionLevel(sessionNum); });
    EventManager::AddListener<Events::Core::SessionStart>(this, [this] { OnSessionStart(); });
}

void SessionManager::Serialize(SaveArchive& archive) {
    // A negative count is damage; the count starts again from nothing rather than below it.
    archive.Int("sessionNum", sessionNum, {.fallback = 0, .initial = 0, .min = 0});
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

void RegisterSessionManagerTypes() {
    Engine::Reflect::Component<SessionManager>("SessionManager");
}
