#pragma once
// The 64-bit binary form of a date in save files. The top two bits tell the kind: local
// (bit 63 set, bit 62 clear), UTC (bit 62 set, bit 63 clear) or unspecified (both clear).
// The low 62 bits hold 100-ns ticks since 0001-01-01 00:00: for a local time the same instant
// in UTC, a negative value (a time near the calendar's start, east of Greenwich) wrapped by
// adding 2^62; for the other kinds the date's own ticks.
#include <cstdint>
#include <optional>

#include "engine/platform/local_clock.h"

class BinaryDate final {
  public:
    static constexpr uint64_t LOCAL_KIND = 0x8000'0000'0000'0000ull;
    static constexpr uint64_t UTC_KIND = 0x4000'0000'0000'0000ull;
    static constexpr uint64_t TICKS_MASK = 0x3FFF'FFFF'FFFF'FFFFull;
    static constexpr int64_t TICKS_CEILING = 0x4000'0000'0000'0000ll;

    // A local time in the local form, through the clock's time zone.
    static int64_t ToBinary(Engine::LocalDateTime local, const Engine::LocalClock& clock);
    // The device's local reading of the stored date (a UTC date is moved into the local zone,
    // an unspecified one read as it stands); nothing for both kind bits set or ticks outside
    // the calendar.
    static std::optional<Engine::LocalDateTime> FromBinary(int64_t data,
                                                           const Engine::LocalClock& clock);
};
