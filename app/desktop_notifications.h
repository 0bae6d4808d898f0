#pragma once
// The game's local notifications on this desktop: the schedule in the data folder, what comes
// due shown through the session bus's notification server when there is a bus (else logged),
// and the notification the game was started from (--open-notification). Installed as the
// platform's service while the holder lives.
#include <memory>

#include "engine/platform/desktop_notification_service.h"

namespace Racer {

class DesktopNotifications {
  public:
    static constexpr const char* APP_NAME = "Parts Race";

    explicit DesktopNotifications(int openedId);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  private:
    std::unique_ptr<Engine::DesktopNotificationService> service_;
};

}  // namespace Racer
