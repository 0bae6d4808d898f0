#pragma once
// Keeps the player's local notifications in step with the rules of NotificationConfig. At
// every start it reports what was delivered or tapped since the last run, drops the delivered
// ones and schedules a fresh standard set, each with the next content of a per-player
// shuffled list. It follows the player's notification switch, records session starts for the
// learned hot spots, offers custom notifications with ids of the game's own, and keeps it all
// in "notifications.bin". The platform's local notification service does the delivery.
//
// In the start-up scene: {"type": "NotificationManager", "config": "Config/NotificationConfig"}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/local_notifications.h"
#include "framework/core/notifications/notification_config.h"
#include "framework/core/save/persistent_manager.h"
#include "framework/core/singleton/singleton.h"

class GameSave;
namespace Engine {
class LocalClock;
}

class NotificationManager final : public PersistentManager {
  public:
    using DateTime = Engine::LocalDateTime;

    enum class Type : int32_t { STANDARD = 0, CUSTOM = 1 };

    struct Notification {
        Type type = Type::STANDARD;
        int32_t id = 0;  // the operating system's id
        DateTime dateTime;
        std::string contextId;  // standard: the moment's id; custom: the game's id
        std::string contentId;  // standard: the content's designer index; custom: the game's id
        bool operator==(const Notification&) const = default;
    };

    struct NotificationSave {
        bool authorizationRequested = true;
        bool authorizationFirstTimeAnalyticsSent = false;
        bool authorized = false;                  // mirrors the player's notification switch
        std::vector<Notification> notifications;  // custom ones first, standard ones after
        std::vector<DateTime> sessionStarts;      // one per session, never trimmed
        int32_t contentIndex = 0;  // position of the next content in the shuffled list
        int32_t contentSeed = 0;

        // Dates in the local binary form through `clock`. On reading, a damaged entry is
        // dropped and logged; a cut-off list ends where the file does.
        void Serialize(SaveArchive& archive, const Engine::LocalClock& clock);
        // The record a loaded `save` holds, read as the manager reads it.
        static NotificationSave Read(GameSave& save, const Engine::LocalClock& clock);
        bool operator==(const NotificationSave&) const = default;
    };

    static constexpr int32_t SAVE_FILE_VERSION = 1;
    static constexpr std::string_view SAVE_FILE_NAME = "notifications.bin";
    static constexpr std::string_view CHANNEL_ID = "default";
    static constexpr std::string_view SMALL_ICON = "icon_small";
    static constexpr std::string_view LARGE_ICON = "icon_large";

    static inline Singleton::Instance<NotificationManager> instance;

    std::shared_ptr<const NotificationConfig> config;

    NotificationManager();

    void Awake() override;
    void Update() override;

    // A custom notification, not bound by the limits; raw title and text take placeholders.
    void Schedule(const std::string& uniqueId, DateTime dateTime, std::string_view title,
                  std::string_view text, NotificationConfig::Feel feel);
    void Cancel(const std::string& uniqueId);
    // The settings menu calls this after the player flips the notification switch.
    void OnPreferenceChanged();

    const std::vector<DateTime>& GetSessionStarts() const { return save.sessionStarts; }
    int32_t GetContentSeed() const { return save.contentSeed; }
    const NotificationSave& GetSave() const { return save; }
    int32_t GetLastLimitIndex() const { return lastLimitIndex; }

    // "STANDARD" or "CUSTOM".
    static std::string_view TypeName(Type type);
    // A fresh id for the operating system: uniform in [0, 2147483647).
    static int32_t NewNotificationId();

  private:
    void RegisterListeners() override;
    void Init() override;
    void Serialize(SaveArchive& archive) override;
    void InitAuthorization();
    void ReportDelivery();
    void CancelReceived();
    void CancelScheduled(Type type);
    void ReScheduleStandards();
    // Withdraws the pending custom notifications of that id; answers how many there were.
    size_t CancelPendingCustom(const std::string& uniqueId);
    void OnGameSceneInit();
    void OnSessionStart();
    int32_t Send(const NotificationConfig::Content& content, DateTime dateTime);
    NotificationConfig::Situation CurrentSituation() const;
    const NotificationConfig& Config() const;
    static Engine::LocalNotificationService& Service();

    NotificationSave save;
    bool customUpdatedJustNow = false;
    bool authorizedJustNow = false;
    int32_t lastLimitIndex = 0;
    bool initialized = false;
    std::vector<DateTime> earlySessionStarts;
};
