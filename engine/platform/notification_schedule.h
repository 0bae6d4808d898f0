#pragma once
// What the desktop notification service keeps between runs: the notifications still to come,
// each at its instant in UTC (so a change of time zone or clock moves nothing), and the
// delivered ones still in the desktop's tray, with the desktop's own id for each so a later run
// can withdraw them. Stored as JSON:
//   {"version": 1,
//    "scheduled": [{"id": 7, "title": "...", "text": "...", "color": [r, g, b, a],
//                   "smallIcon": "icon_small", "largeIcon": "icon_large", "channel": "default",
//                   "fireTimeUtc": <100-ns ticks since 0001-01-01 UTC>}],
//    "displayed": [{"id": 5, "desktopId": 12}]}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/local_clock.h"
#include "engine/platform/local_notifications.h"

namespace Engine {

struct ScheduledNotification {
    LocalNotification notification;  // its fireTime is not stored: fireTimeUtc is
    UtcTime fireTimeUtc;
    bool operator==(const ScheduledNotification&) const = default;
};

struct DisplayedNotification {
    int32_t id = -1;
    uint32_t desktopId = 0;  // 0: not shown on the desktop (logged only)
    bool operator==(const DisplayedNotification&) const = default;
};

struct NotificationSchedule {
    static constexpr int32_t VERSION = 1;
    static constexpr size_t MAX_FILE_SIZE = 1 << 20;
    static constexpr size_t MAX_TEXT_BYTES = 4096;
    static constexpr size_t MAX_ENTRIES = 4096;

    std::vector<ScheduledNotification> scheduled;
    std::vector<DisplayedNotification> displayed;

    std::string Encode() const;
    // Nothing, and why in `error`, when the text is not a schedule this build can trust:
    // bad JSON, another version, a field missing or of the wrong kind, a negative id, a time
    // outside the calendar, a text too long, too many entries.
    static std::optional<NotificationSchedule> Decode(std::string_view text, std::string& error);

    bool operator==(const NotificationSchedule&) const = default;
};

}  // namespace Engine
