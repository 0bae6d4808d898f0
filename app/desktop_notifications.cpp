/*
 * Builds the notification service over a file in the data folder and installs it in the platform
 * for as long as this object lives, so the data path must be set before construction.
 */
#include "app/desktop_notifications.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace Racer {

DesktopNotifications::DesktopNotifications(int openedId) {
    Engine::DesktopNotificationService::Options options;
    options.file =
        Engine::Application::persistentDataPath() / Engine::DesktopNotificationService::FILE_NAME;
    options.openedId = openedId;
    if (Engine::DesktopNotifier::SessionBusAvailable())
        options.notifier = std::make_unique<Engine::DesktopNotifier>(APP_NAME);
    else
        Engine::Log::Info("No session bus: local notifications are only logged");
    service_ = std::make_unique<Engine::DesktopNotificationService>(std::move(options));
    Engine::Platform::SetLocalNotifications(service_.get());
}

// Runs before service_ is destroyed, so the platform lets go of the raw pointer while it is still
// valid.
DesktopNotifications::~DesktopNotifications() {
    Engine::Platform::SetLocalNotifications(nullptr);
}

}  // namespace Racer
