/*
 * Packs a local date into one 64-bit number and reads it back. Both directions go through the
 * caller's clock, whose instants count from the Unix epoch while the stored ticks count from year
 * 1, so each shifts by UNIX_EPOCH_TICKS. FromBinary checks the range again after a conversion.
 */
#include "framework/core/save/binary_date.h"

namespace {

constexpr int64_t DAY = Engine::LocalDateTime::TICKS_PER_DAY;

bool InCalendar(int64_t ticks) {
    return ticks >= 0 && ticks <= Engine::LocalDateTime::MAX_TICKS;
}

Engine::UtcTime Utc(int64_t ticksSinceStart) {
    return Engine::UtcTime(Engine::Ticks(ticksSinceStart - Engine::LocalClock::UNIX_EPOCH_TICKS));
}

}  // namespace

int64_t BinaryDate::ToBinary(Engine::LocalDateTime local, const Engine::LocalClock& clock) {
    int64_t utc =
        clock.ToUtc(local).time_since_epoch().count() + Engine::LocalClock::UNIX_EPOCH_TICKS;
    // Left negative, the number would carry both top bits and FromBinary would refuse it. Midnight
    // of 0001-01-01 at UTC+2 is -72,000,000,000 ticks, stored as 2^62 minus that amount.
    if (utc < 0) utc += TICKS_CEILING;
    return static_cast<int64_t>(static_cast<uint64_t>(utc) | LOCAL_KIND);
}

std::optional<Engine::LocalDateTime> BinaryDate::FromBinary(int64_t data,
                                                            const Engine::LocalClock& clock) {
    const auto bits = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(bits & TICKS_MASK);
    if ((bits & LOCAL_KIND) && (bits & UTC_KIND)) return std::nullopt;
    if (bits & LOCAL_KIND) {
        // A wrapped negative instant lies within a day of the ceiling.
        if (ticks > TICKS_CEILING - DAY) ticks -= TICKS_CEILING;
        // The instant may lie up to a day outside the calendar while its local reading is inside,
        // so the strict check follows the conversion.
        if (ticks < -DAY || ticks > Engine::LocalDateTime::MAX_TICKS + DAY) return std::nullopt;
        const Engine::LocalDateTime local = clock.ToLocal(Utc(ticks));
        if (!InCalendar(local.ticks().count())) return std::nullopt;
        return local;
    }
    if (!InCalendar(ticks)) return std::nullopt;
    if (bits & UTC_KIND) {
        const Engine::LocalDateTime local = clock.ToLocal(Utc(ticks));
        if (!InCalendar(local.ticks().count())) return std::nullopt;
        return local;
    }
    return Engine::LocalDateTime(Engine::Ticks(ticks));
}
