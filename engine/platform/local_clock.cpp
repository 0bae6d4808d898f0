/*
 * Converts between UTC instants and wall-clock readings, both in 100-nanosecond ticks but counted
 * from 1970 and from year 1. The system clock goes through localtime_r and mktime, which know only
 * whole seconds, so the fraction is set aside first and added back afterwards. The fake clock
 * merely shifts by its offset.
 */
#include "engine/platform/local_clock.h"

#include <ctime>

namespace Engine {

namespace {

using namespace std::chrono;

// Whole seconds towards minus infinity, and the ticks left over.
struct SplitTime {
    std::time_t seconds;
    Ticks rest;
};

// Flooring keeps the rest between zero and just under a second before 1970 too: -0.5 s splits into
// -1 s and +0.5 s.
SplitTime Split(Ticks t) {
    const auto s = floor<std::chrono::seconds>(t);
    return {static_cast<std::time_t>(s.count()), t - s};
}

Ticks UnixTicks(LocalDateTime local) {
    return local.ticks() - Ticks(LocalClock::UNIX_EPOCH_TICKS);
}

}  // namespace

UtcTime SystemLocalClock::UtcNow() const {
    return time_point_cast<Ticks>(system_clock::now());
}

LocalDateTime SystemLocalClock::ToLocal(UtcTime utc) const {
    const SplitTime split = Split(utc.time_since_epoch());
    std::tm parts{};
    // When the system cannot place the instant, its UTC reading stands in for the local one.
    if (!localtime_r(&split.seconds, &parts))
        return LocalDateTime(utc.time_since_epoch() + Ticks(UNIX_EPOCH_TICKS));
    return LocalDateTime::FromCivil(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                                    parts.tm_hour, parts.tm_min, parts.tm_sec) +
           split.rest;
}

UtcTime SystemLocalClock::ToUtc(LocalDateTime local) const {
    const Ticks rest = local.TimeOfDay() - floor<std::chrono::seconds>(local.TimeOfDay());
    std::tm parts{};
    parts.tm_year = local.year() - 1900;
    parts.tm_mon = local.month() - 1;
    parts.tm_mday = local.day();
    parts.tm_hour = local.hour();
    parts.tm_min = local.minute();
    parts.tm_sec = local.second();
    // A negative value lets mktime work out whether daylight saving applies on that date.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    // Outside what the system can place: read the wall clock as UTC.
    if (seconds == static_cast<std::time_t>(-1)) return UtcTime(UnixTicks(local));
    return UtcTime(std::chrono::seconds(seconds)) + rest;
}

// The offset must be set before SetNow, which converts through ToUtc and subtracts it.
FakeLocalClock::FakeLocalClock(LocalDateTime now, minutes utcOffset) : offset_(utcOffset) {
    SetNow(now);
}

LocalDateTime FakeLocalClock::ToLocal(UtcTime utc) const {
    return LocalDateTime(utc.time_since_epoch() + Ticks(UNIX_EPOCH_TICKS)) + offset_;
}

UtcTime FakeLocalClock::ToUtc(LocalDateTime local) const {
    return UtcTime(UnixTicks(local) - offset_);
}

}  // namespace Engine
