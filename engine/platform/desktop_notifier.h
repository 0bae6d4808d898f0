#pragma once
// Shows notifications on the desktop through libnotify over the session D-Bus. Every call to
// the bus is made on a worker thread of its own, since each one waits for the notification
// server's answer; the main thread queues requests and collects the answers once per frame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/platform/local_notifications.h"

namespace Engine {

class DesktopNotifier {
  public:
    // The answer to one Show.
    struct Shown {
        int32_t id = -1;         // the notification's own id
        uint32_t desktopId = 0;  // the server's id for it; 0 when it could not be shown
        std::string error;       // why not
    };

    // `appName` is what the server shows as the sender.
    explicit DesktopNotifier(std::string appName);
    // Finishes the requests already queued, then stops the worker.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Whether this process can reach a session bus at all (its address is known).
    static bool SessionBusAvailable();

    void Show(const LocalNotification& notification, NotificationImportance importance);
    // Withdraws notifications shown earlier, by the server's ids (of this run or an earlier one).
    void Close(std::vector<uint32_t> desktopIds);
    // The answers that came in since the last call.
    std::vector<Shown> TakeShown();
    // Blocks until every queued request is answered: for tests and shutdown, never in a frame.
    void WaitIdle();

  private:
    struct ShowRequest {
        LocalNotification notification;
        NotificationImportance importance;
    };
    using Request = std::variant<ShowRequest, std::vector<uint32_t>>;
    void Run();
    Shown ShowNow(const ShowRequest& request);
    void CloseNow(const std::vector<uint32_t>& desktopIds);

    std::string appName_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> queue_;
    std::vector<Shown> shown_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Engine
