/*
 * Keeps the service's state in plain lists that a test can read. The sent list records every send,
 * while the scheduled list holds only what is pending, until a cancel drops it or Deliver moves it
 * to the tray.
 */
#include "engine/platform/local_notifications.h"

#include <algorithm>

namespace Engine {

void FakeNotificationService::SendWithExplicitId(const LocalNotification& notification) {
    sent.push_back(notification);
    // Keeps one pending entry per id, which Deliver relies on by taking the first match.
    std::erase_if(scheduled, [&](const LocalNotification& n) { return n.id == notification.id; });
    scheduled.push_back(notification);
}

void FakeNotificationService::CancelScheduled(int32_t id) {
    cancelledIds.push_back(id);
    std::erase_if(scheduled, [&](const LocalNotification& n) { return n.id == id; });
}

void FakeNotificationService::CancelAllScheduled() {
    ++cancelAllScheduledCount;
    scheduled.clear();
}

void FakeNotificationService::CancelAllDisplayed() {
    ++cancelAllDisplayedCount;
    displayed.clear();
}

void FakeNotificationService::Deliver(int32_t id) {
    const auto it = std::ranges::find(scheduled, id, &LocalNotification::id);
    if (it == scheduled.end()) return;
    // Copied because erase invalidates the iterator.
    const LocalNotification arrived = *it;
    scheduled.erase(it);
    displayed.push_back(arrived);
    if (received_) received_(arrived);
}

}  // namespace Engine
