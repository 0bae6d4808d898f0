/*
 * Passes show and close requests to the desktop's notification server from a worker thread, one at
 * a time and in the order they were queued. Callers push under a mutex and signal the worker; Run
 * takes a request out, releases the mutex for the bus call and stores the answer to a show for
 * TakeShown. The libnotify calls, from notify_init to notify_uninit, all happen on that worker.
 */
#include "engine/platform/desktop_notifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

namespace Engine {

namespace {

NotifyUrgency UrgencyOf(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::NONE:
        case NotificationImportance::MIN:
        case NotificationImportance::LOW:
            return NOTIFY_URGENCY_LOW;
        // A critical notification stays until dismissed: a game's reminder never should.
        default:
            return NOTIFY_URGENCY_NORMAL;
    }
}

// Takes ownership of the error, so the text is copied before it is freed. Null gives "unknown
// error".
std::string TakeError(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

}  // namespace

// worker_ is the last member declared, so the mutex, the queue and the flags exist before Run
// touches them.
DesktopNotifier::DesktopNotifier(std::string appName)
    : appName_(std::move(appName)), worker_([this] { Run(); }) {}

DesktopNotifier::~DesktopNotifier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

// Looks only at the environment and the socket's path and opens no connection. An empty variable
// counts as unset.
bool DesktopNotifier::SessionBusAvailable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    // Without the variable, the bus is found at its usual socket in the runtime folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

void DesktopNotifier::Show(const LocalNotification& notification,
                           NotificationImportance importance) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(ShowRequest{notification, importance});
    }
    wake_.notify_one();
}

void DesktopNotifier::Close(std::vector<uint32_t> desktopIds) {
    if (desktopIds.empty()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(desktopIds));
    }
    wake_.notify_one();
}

std::vector<DesktopNotifier::Shown> DesktopNotifier::TakeShown() {
    std::lock_guard lock(mutex_);
    return std::exchange(shown_, {});
}

// An empty queue is not enough: the request taken out last may still be with the server, which
// busy_ shows.
void DesktopNotifier::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void DesktopNotifier::Run() {
    notify_init(appName_.c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // With an empty queue the wait can only have ended because of stopping_. Requests queued
        // before the destructor ran are therefore still carried out.
        if (queue_.empty()) break;
        Request request = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::optional<Shown> answer;
        if (const auto* show = std::get_if<ShowRequest>(&request))
            answer = ShowNow(*show);
        else
            CloseNow(std::get<std::vector<uint32_t>>(request));
        lock.lock();
        // Stored under the same lock that clears busy_, so after WaitIdle the answer is there for
        // TakeShown.
        if (answer) shown_.push_back(std::move(*answer));
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    lock.unlock();
    notify_uninit();
}

DesktopNotifier::Shown DesktopNotifier::ShowNow(const ShowRequest& request) {
    const LocalNotification& n = request.notification;
    Shown answer{n.id, 0, {}};
    NotifyNotification* shown = notify_notification_new(
        n.title.c_str(), n.text.c_str(), n.largeIcon.empty() ? nullptr : n.largeIcon.c_str());
    notify_notification_set_urgency(shown, UrgencyOf(request.importance));
    notify_notification_set_app_name(shown, appName_.c_str());
    GError* error = nullptr;
    if (notify_notification_show(shown, &error)) {
        gint desktopId = 0;
        // The server assigns the id during the show, so it can only be read afterwards.
        g_object_get(shown, "id", &desktopId, nullptr);
        answer.desktopId = static_cast<uint32_t>(desktopId);
        if (answer.desktopId == 0) answer.error = "the server gave no id";
    } else {
        answer.error = TakeError(error);
    }
    g_object_unref(shown);
    return answer;
}

// libnotify closes objects, not ids, so a blank object is given the id of the notification to
// withdraw. This also reaches notifications shown by an earlier run.
void DesktopNotifier::CloseNow(const std::vector<uint32_t>& desktopIds) {
    for (const uint32_t desktopId : desktopIds) {
        NotifyNotification* shown = notify_notification_new("", nullptr, nullptr);
        g_object_set(shown, "id", static_cast<gint>(desktopId), nullptr);
        GError* error = nullptr;
        // A server that already dropped it answers with an error; nothing is lost.
        if (!notify_notification_close(shown, &error) && error) g_error_free(error);
        g_object_unref(shown);
    }
}

}  // namespace Engine
