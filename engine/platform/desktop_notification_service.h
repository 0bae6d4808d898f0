#pragma once
// The desktop's local notification service. The schedule lives in FILE_NAME in the data
// folder and is rewritten durably, off the main thread, once in each frame that changed it
// (and when the service goes away). Once per frame
// Update() delivers what has come due: it is logged, shown on the desktop when a notifier is
// given (libnotify over the session bus), kept in the tray list and passed to the received
// callback. What came due while the game was closed counts as delivered when the service
// starts, without the callback, as a phone would have shown it meanwhile.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/desktop_notifier.h"
#include "engine/platform/file_writer.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/notification_schedule.h"

namespace Engine {

class DesktopNotificationService final : public LocalNotificationService {
  public:
    static constexpr std::string_view FILE_NAME = "notification_schedule.json";

    struct Options {
        std::filesystem::path file;
        LocalClock* clock = nullptr;                // not owned; nullptr: the platform's
        FileWriter* writer = nullptr;               // not owned; nullptr: the platform's
        std::unique_ptr<DesktopNotifier> notifier;  // nullptr: logged only
        int32_t openedId = NO_NOTIFICATION;         // --open-notification
    };

    // Reads the schedule file (a missing one is empty, a damaged one is logged and read empty).
    explicit DesktopNotificationService(Options options);
    ~DesktopNotificationService() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    void SetReceivedCallback(ReceivedCallback callback) override {
        received_ = std::move(callback);
    }
    void SendWithExplicitId(const LocalNotification& notification) override;
    void CancelScheduled(int32_t id) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;
    int32_t LastOpenedNotificationId() const override { return openedId_; }
    // The desktop asks nobody: notifications are allowed.
    NotificationAuthorization authorization() const override {
        return NotificationAuthorization::AUTHORIZED;
    }
    void Update() override;

    const NotificationSchedule& schedule() const { return schedule_; }
    const std::filesystem::path& file() const { return file_; }
    DesktopNotifier* notifier() const { return notifier_.get(); }

  private:
    void Load();
    void Save();
    void Changed();
    void Deliver(const ScheduledNotification& due);
    void CollectShown();
    void ReportFinishedWrite();
    NotificationImportance ImportanceOf(const std::string& channelId) const;
    LocalClock& Clock() const;
    FileWriter& Writer() const;

    std::filesystem::path file_;
    LocalClock* clock_;
    FileWriter* writer_;
    std::unique_ptr<DesktopNotifier> notifier_;
    int32_t openedId_;
    NotificationSchedule schedule_;
    std::vector<NotificationChannel> channels_;
    ReceivedCallback received_;
    WriteTicket lastWrite_;
    bool dirty_ = false;
};

}  // namespace Engine
