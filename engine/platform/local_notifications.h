#pragma once
// The operating system's local notification service: a channel, notifications sent with an id
// of the caller's choosing for a moment on the local clock, withdrawing them, the tray of
// delivered ones, the notification the game was opened from, and a callback for the ones that
// arrive while the game runs. Update() is polled once per frame and delivers what is due.
//
// DesktopNotificationService keeps the schedule in a file and shows what is due on the
// desktop; FakeNotificationService records every call for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/local_date_time.h"

namespace Engine {

enum class NotificationImportance : int32_t { NONE, MIN, LOW, DEFAULT, HIGH };
enum class NotificationAuthorization : int32_t { NOT_DETERMINED, DENIED, AUTHORIZED };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::DEFAULT;
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int32_t id = -1;
    std::string title;
    std::string text;
    Color color = Color::White();
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;
    std::string channelId;
    bool operator==(const LocalNotification&) const = default;
};

class LocalNotificationService {
  public:
    static constexpr int32_t NO_NOTIFICATION = -1;
    using ReceivedCallback = std::function<void(const LocalNotification&)>;

    virtual ~LocalNotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SetReceivedCallback(ReceivedCallback callback) = 0;
    // A notification already scheduled under the same id is replaced.
    virtual void SendWithExplicitId(const LocalNotification& notification) = 0;
    virtual void CancelScheduled(int32_t id) = 0;
    virtual void CancelAllScheduled() = 0;
    // Clears the tray of delivered notifications.
    virtual void CancelAllDisplayed() = 0;
    void CancelAll() {
        CancelAllScheduled();
        CancelAllDisplayed();
    }
    // The notification the game was opened from, or NO_NOTIFICATION.
    virtual int32_t LastOpenedNotificationId() const = 0;
    virtual NotificationAuthorization authorization() const = 0;
    virtual void Update() = 0;
};

class FakeNotificationService final : public LocalNotificationService {
  public:
    void RegisterChannel(const NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    void SetReceivedCallback(ReceivedCallback callback) override {
        received_ = std::move(callback);
    }
    void SendWithExplicitId(const LocalNotification& notification) override;
    void CancelScheduled(int32_t id) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;
    int32_t LastOpenedNotificationId() const override { return lastOpenedId; }
    NotificationAuthorization authorization() const override { return authorizationAnswer; }
    // Nothing arrives by itself: a test delivers with Deliver().
    void Update() override {}

    // Moves a scheduled notification to the tray and fires the received callback.
    void Deliver(int32_t id);
    bool hasReceivedCallback() const { return static_cast<bool>(received_); }

    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> sent;       // every send, in order
    std::vector<LocalNotification> scheduled;  // what is still pending
    std::vector<LocalNotification> displayed;
    std::vector<int32_t> cancelledIds;
    int cancelAllScheduledCount = 0;
    int cancelAllDisplayedCount = 0;
    int32_t lastOpenedId = NO_NOTIFICATION;
    NotificationAuthorization authorizationAnswer = NotificationAuthorization::AUTHORIZED;

  private:
    ReceivedCallback received_;
};

}  // namespace Engine
