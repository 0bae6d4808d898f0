/*
 * Saves the notification schedule as JSON text and reads it back strictly. Encode writes the
 * version and two lists, and Decode checks size, syntax and version before the Reader goes through
 * the entries. The first failed check puts its reason in the caller's error string and ends the
 * whole decode, so a partly read schedule is never returned. The key names in Encode and in the
 * Reader must stay the same.
 */
#include "engine/platform/notification_schedule.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using nlohmann::json;

// Instants a local time of the calendar can stand for, with a day to spare for the zone.
constexpr int64_t MIN_UTC_TICKS = LocalDateTime::TICKS_PER_DAY;
constexpr int64_t MAX_UTC_TICKS = LocalDateTime::MAX_TICKS - LocalDateTime::TICKS_PER_DAY;

// Shifts an instant from the 1970 start to the year 1 start used in the file; Reader::Scheduled
// subtracts the same constant.
int64_t TicksSinceStart(UtcTime t) {
    return t.time_since_epoch().count() + LocalClock::UNIX_EPOCH_TICKS;
}

// Checks and extracts fields one at a time. Each method answers false after recording why through
// Fail, so calls can be chained with || and stop at the first problem.
struct Reader {
    std::string& error;

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    bool Text(const json& j, const char* key, std::string& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return Fail(std::string("no text \"") + key + "\"");
        out = it->get<std::string>();
        // The limit counts bytes of UTF-8, not characters.
        if (out.size() > NotificationSchedule::MAX_TEXT_BYTES)
            return Fail(std::string("\"") + key + "\" is too long");
        return true;
    }
    // Both bounds are inclusive, and max must not be negative, because it is cast to unsigned for
    // the first comparison. A number written as 5.0 is refused, since the parser holds it as
    // floating point.
    bool Integer(const json& j, const char* key, int64_t min, int64_t max, int64_t& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return Fail(std::string("no whole number \"") + key + "\"");
        // Large unsigned values do not fit int64; they are out of range anyway.
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(max))
            return Fail(std::string("\"") + key + "\" is out of range");
        out = it->get<int64_t>();
        if (out < min || out > max) return Fail(std::string("\"") + key + "\" is out of range");
        return true;
    }
    bool Colour(const json& j, Color& out) {
        const auto it = j.find("color");
        if (it == j.end() || !it->is_array() || it->size() != 4) return Fail("no colour");
        float parts[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) return Fail("a colour part is not a number");
            const double v = (*it)[i].get<double>();
            // Phrased as "not inside" so that a NaN, for which both comparisons are false, would
            // be refused as well.
            if (!(v >= 0.0 && v <= 1.0)) return Fail("a colour part is outside 0 to 1");
            parts[i] = static_cast<float>(v);
        }
        // Written only after all four parts have passed, so a bad colour leaves the output as it
        // was.
        out = Color(parts[0], parts[1], parts[2], parts[3]);
        return true;
    }
    // Fills the entry field by field, so after a failure it may be half filled; List then drops
    // it. The notification's own fireTime stays at its default, as the file carries only the UTC
    // instant.
    bool Scheduled(const json& j, ScheduledNotification& out) {
        if (!j.is_object()) return Fail("a scheduled entry is not an object");
        LocalNotification& n = out.notification;
        int64_t id = 0;
        int64_t ticks = 0;
        // Ids start at 0, which keeps out NO_NOTIFICATION, -1. The upper bound makes the narrowing
        // cast below lossless.
        if (!Integer(j, "id", 0, INT32_MAX, id) || !Text(j, "title", n.title) ||
            !Text(j, "text", n.text) || !Colour(j, n.color) || !Text(j, "smallIcon", n.smallIcon) ||
            !Text(j, "largeIcon", n.largeIcon) || !Text(j, "channel", n.channelId) ||
            !Integer(j, "fireTimeUtc", MIN_UTC_TICKS, MAX_UTC_TICKS, ticks))
            return false;
        n.id = static_cast<int32_t>(id);
        // Back to the 1970 start: a stored 621355968000000000 becomes 0, the first moment of 1970.
        out.fireTimeUtc = UtcTime(Ticks(ticks - LocalClock::UNIX_EPOCH_TICKS));
        return true;
    }
    bool Displayed(const json& j, DisplayedNotification& out) {
        if (!j.is_object()) return Fail("a displayed entry is not an object");
        int64_t id = 0;
        int64_t desktopId = 0;
        // The desktop id may use the full unsigned 32-bit range, so it is read into 64 bits before
        // being narrowed.
        if (!Integer(j, "id", 0, INT32_MAX, id) ||
            !Integer(j, "desktopId", 0, UINT32_MAX, desktopId))
            return false;
        out.id = static_cast<int32_t>(id);
        out.desktopId = static_cast<uint32_t>(desktopId);
        return true;
    }
    // Reads one array with the member function given for its entries, so both lists share the same
    // checks. An empty array is fine, a missing one is not.
    template <class T, class F>
    bool List(const json& doc, const char* key, std::vector<T>& out, F readOne) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return Fail(std::string("no list \"") + key + "\"");
        // Checked before any entry is read, so an overlong list costs no further work.
        if (it->size() > NotificationSchedule::MAX_ENTRIES)
            return Fail(std::string("too many entries in \"") + key + "\"");
        for (const json& e : *it) {
            T entry;
            if (!(this->*readOne)(e, entry)) return false;
            out.push_back(std::move(entry));
        }
        return true;
    }
};

}  // namespace

std::string NotificationSchedule::Encode() const {
    // Both arrays are created up front, so an empty schedule still has the lists that Decode
    // requires.
    json doc = {{"version", VERSION}, {"scheduled", json::array()}, {"displayed", json::array()}};
    for (const ScheduledNotification& s : scheduled) {
        const LocalNotification& n = s.notification;
        doc["scheduled"].push_back({{"id", n.id},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
                                    {"smallIcon", n.smallIcon},
                                    {"largeIcon", n.largeIcon},
                                    {"channel", n.channelId},
                                    {"fireTimeUtc", TicksSinceStart(s.fireTimeUtc)}});
    }
    for (const DisplayedNotification& d : displayed)
        doc["displayed"].push_back({{"id", d.id}, {"desktopId", d.desktopId}});
    // Texts the game did not make may hold broken UTF-8; they are kept readable.
    return doc.dump(1, ' ', false, json::error_handler_t::replace);
}

// Answers nullopt with the reason in error; on success error is left untouched.
std::optional<NotificationSchedule> NotificationSchedule::Decode(std::string_view text,
                                                                 std::string& error) {
    // Comes before parsing, so an oversized text is never turned into a document.
    if (text.size() > MAX_FILE_SIZE) {
        error = "too large";
        return std::nullopt;
    }
    // With exceptions off, broken syntax yields a discarded value. That is not an object either,
    // so the next check covers both cases.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Reader r{error};
    int64_t version = 0;
    // The version is settled before the lists are touched, so another layout is reported as a
    // version mismatch and not as a missing field.
    if (!r.Integer(doc, "version", INT32_MIN, INT32_MAX, version)) return std::nullopt;
    if (version != VERSION) {
        error = "version " + std::to_string(version) + " is not " + std::to_string(VERSION);
        return std::nullopt;
    }
    NotificationSchedule schedule;
    if (!r.List(doc, "scheduled", schedule.scheduled, &Reader::Scheduled) ||
        !r.List(doc, "displayed", schedule.displayed, &Reader::Displayed))
        return std::nullopt;
    return schedule;
}

}  // namespace Engine
