/*
 * Holds scheduled and displayed notifications in memory, mirrors them to a file and delivers each
 * one once its UTC time has come. Requests only edit the schedule and mark it dirty; Update
 * collects the notifier's answers, moves due entries from the scheduled to the displayed list,
 * delivers them and then saves. Loading happens in the constructor, and the destructor saves what
 * no Update has written. There is no lock here, so the calls belong on one thread.
 */
#include "engine/platform/desktop_notification_service.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Engine {

// Load comes last, as it may already use the clock and, through Save, the writer. Both are kept as
// plain pointers and must outlive the service.
DesktopNotificationService::DesktopNotificationService(Options options)
    : file_(std::move(options.file)),
      clock_(options.clock),
      writer_(options.writer),
      notifier_(std::move(options.notifier)),
      openedId_(options.openedId) {
    Load();
}

DesktopNotificationService::~DesktopNotificationService() {
    if (dirty_) Save();
}

LocalClock& DesktopNotificationService::Clock() const {
    return clock_ ? *clock_ : Platform::localClock();
}

FileWriter& DesktopNotificationService::Writer() const {
    return writer_ ? *writer_ : Platform::fileWriter();
}

// A failure leaves the schedule empty, because schedule_ is assigned only after the whole text has
// been decoded. The size is checked before reading, so an oversized file is not pulled into
// memory.
void DesktopNotificationService::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    auto damaged = [&](std::string_view why) {
        Log::Error("Notification schedule \"{}\" is damaged ({}); starting empty", file_.string(),
                   why);
    };
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec) return damaged(ec.message());
    if (size > NotificationSchedule::MAX_FILE_SIZE) return damaged("too large");
    std::ifstream in(file_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return damaged("unreadable");
    std::string error;
    std::optional<NotificationSchedule> loaded = NotificationSchedule::Decode(text, error);
    if (!loaded) return damaged(error);
    schedule_ = std::move(*loaded);

    // The game was closed when these came due: a phone has shown them meanwhile.
    const UtcTime now = Clock().UtcNow();
    // Due entries move to the front and both groups keep their order: at time 100, fire times 120,
    // 90, 150, 100 become 90, 100, 120, 150, and firstLater points at 120.
    const auto firstLater =
        std::stable_partition(schedule_.scheduled.begin(), schedule_.scheduled.end(),
                              [&](const ScheduledNotification& s) { return s.fireTimeUtc <= now; });
    if (firstLater == schedule_.scheduled.begin()) return;
    for (auto it = schedule_.scheduled.begin(); it != firstLater; ++it) {
        Log::Info("Notification {} came due while the game was closed", it->notification.id);
        // The 0 says that there is nothing on the desktop to close for this entry.
        schedule_.displayed.push_back({it->notification.id, 0});
    }
    schedule_.scheduled.erase(schedule_.scheduled.begin(), firstLater);
    Save();
}

void DesktopNotificationService::Changed() {
    dirty_ = true;
}

// ReportFinishedWrite has to look at the old ticket before the new one replaces it, or a failure
// would go unlogged. The bytes are a snapshot, so later edits do not touch a write under way.
void DesktopNotificationService::Save() {
    dirty_ = false;
    ReportFinishedWrite();
    const std::string text = schedule_.Encode();
    lastWrite_ = Writer().Submit({file_, std::vector<uint8_t>(text.begin(), text.end()), {}});
}

void DesktopNotificationService::ReportFinishedWrite() {
    if (!lastWrite_.done()) return;
    if (!lastWrite_.result().ok)
        Log::Error("Could not save the notification schedule: {}", lastWrite_.result().error);
    lastWrite_ = {};
}

// Registering an id again replaces its channel. Channels are not part of the saved schedule, so
// each run has to register them anew.
void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
}

NotificationImportance DesktopNotificationService::ImportanceOf(const std::string& id) const {
    const auto it = std::ranges::find(channels_, id, &NotificationChannel::id);
    return it == channels_.end() ? NotificationImportance::DEFAULT : it->importance;
}

// An entry pending under the same id is replaced, so sending id 5 again only reschedules it. The
// time is fixed in UTC here, and a later change of time zone does not shift the moment; the local
// time is cleared and worked out again in Deliver.
void DesktopNotificationService::SendWithExplicitId(const LocalNotification& notification) {
    if (notification.id < 0) {
        Log::Error("Notification \"{}\" has the negative id {}; not scheduled", notification.title,
                   notification.id);
        return;
    }
    std::erase_if(schedule_.scheduled, [&](const ScheduledNotification& s) {
        return s.notification.id == notification.id;
    });
    ScheduledNotification entry{notification, Clock().ToUtc(notification.fireTime)};
    entry.notification.fireTime = {};
    schedule_.scheduled.push_back(std::move(entry));
    Changed();
}

void DesktopNotificationService::CancelScheduled(int32_t id) {
    if (std::erase_if(schedule_.scheduled,
                      [&](const ScheduledNotification& s) { return s.notification.id == id; }) > 0)
        Changed();
}

void DesktopNotificationService::CancelAllScheduled() {
    if (schedule_.scheduled.empty()) return;
    schedule_.scheduled.clear();
    Changed();
}

// An entry still at 0 may be waiting for the answer to its Show and cannot be closed yet.
// CollectShown closes it when the answer finds no entry left.
void DesktopNotificationService::CancelAllDisplayed() {
    if (schedule_.displayed.empty()) return;
    std::vector<uint32_t> shown;
    for (const DisplayedNotification& d : schedule_.displayed)
        if (d.desktopId != 0) shown.push_back(d.desktopId);
    if (notifier_) notifier_->Close(std::move(shown));
    schedule_.displayed.clear();
    Changed();
}

// `now` is read once, so that copying and erasing pick the same entries. Delivering from copies
// lets a callback edit the schedule while the loop runs.
void DesktopNotificationService::Update() {
    CollectShown();
    ReportFinishedWrite();
    const UtcTime now = Clock().UtcNow();
    std::vector<ScheduledNotification> due;
    for (const ScheduledNotification& s : schedule_.scheduled)
        if (s.fireTimeUtc <= now) due.push_back(s);
    if (!due.empty()) {
        std::erase_if(schedule_.scheduled,
                      [&](const ScheduledNotification& s) { return s.fireTimeUtc <= now; });
        // Oldest first; equal times keep their schedule order.
        std::ranges::stable_sort(due, {}, &ScheduledNotification::fireTimeUtc);
        for (const ScheduledNotification& s : due)
            schedule_.displayed.push_back({s.notification.id, 0});
        Changed();
        // The callback may change the schedule; it sees each arrival after the bookkeeping.
        for (const ScheduledNotification& s : due) Deliver(s);
    }
    // The changes of a whole frame go to disk in one write.
    if (dirty_) Save();
}

void DesktopNotificationService::Deliver(const ScheduledNotification& due) {
    LocalNotification arrived = due.notification;
    arrived.fireTime = Clock().ToLocal(due.fireTimeUtc);
    Log::Info("Notification {} arrived: \"{}\" \"{}\"", arrived.id, arrived.title, arrived.text);
    if (notifier_) notifier_->Show(arrived, ImportanceOf(arrived.channelId));
    if (received_) received_(arrived);
}

void DesktopNotificationService::CollectShown() {
    if (!notifier_) return;
    for (const DesktopNotifier::Shown& shown : notifier_->TakeShown()) {
        if (shown.desktopId == 0) {
            Log::Warning("Notification {} was not shown on the desktop ({}); it is only logged",
                         shown.id, shown.error);
            continue;
        }
        const auto it =
            std::ranges::find(schedule_.displayed, shown.id, &DisplayedNotification::id);
        if (it == schedule_.displayed.end()) {
            // The tray was cleared while it was on its way.
            notifier_->Close({shown.desktopId});
            continue;
        }
        // The id goes into the schedule file, so a later run can still withdraw the notification.
        it->desktopId = shown.desktopId;
        Changed();
    }
}

}  // namespace Engine
