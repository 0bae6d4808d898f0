#pragma once
// Numbers the player's sessions: one starts with the first game scene of a run and again when
// the application comes back from a pause of NEW_SESSION_PAUSE_THRESHOLD or more (the window
// losing focus or being minimised counts as a pause). Each start raises
// Events.Core.SessionStart and is reported to analytics. Kept in "session.bin".
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

class SessionManager final : public PersistentManager {
  public:
    static constexpr double NEW_SESSION_PAUSE_THRESHOLD = 90.0;  // seconds of real time
    static constexpr int32_t SAVE_FILE_VERSION = 0;
    static constexpr std::string_view SAVE_FILE_NAME = "session.bin";

    static inline Singleton::Instance<SessionManager> instance;

    SessionManager() : PersistentManager("SessionManager", SAVE_FILE_NAME, SAVE_FILE_VERSION) {}

    int32_t GetSessionNum() const { return sessionNum; }

    void Awake() override;
    void OnApplicationPause(bool pause) override;

  private:
    void RegisterListeners() override;
    void Serialize(SaveArchive& archive) override;
    void OnGameSceneInit();
    void StartNewSession();
    void OnSessionStart() const;

    int32_t sessionNum = 0;
    bool firstSessionSent = false;
    bool paused = false;
    double pauseTime = 0;
};
