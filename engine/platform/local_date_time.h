#pragma once
// A date and time on the device's wall clock, counted in 100-nanosecond ticks from
// 0001-01-01 00:00 of the proleptic Gregorian calendar. Arithmetic is wall-clock arithmetic:
// adding a day gives the same time of day on the next date, whatever the clocks did.
#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

namespace Engine {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Sunday = 0 to Saturday = 6.
enum class DayOfWeek : int32_t { SUNDAY, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY };

// "Sun" to "Sat".
const char* ShortEnglishName(DayOfWeek day);

class LocalDateTime {
  public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    // 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr int64_t MAX_TICKS = 3'652'059 * TICKS_PER_DAY - 1;

    constexpr LocalDateTime() = default;
    constexpr explicit LocalDateTime(Ticks sinceStart) : ticks_(sinceStart) {}

    // Month 1 to 12, day 1 to 31; out-of-range parts are not checked.
    static LocalDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0);

    constexpr Ticks ticks() const { return ticks_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    DayOfWeek dayOfWeek() const;
    // Midnight at the start of this date.
    LocalDateTime Date() const;
    Ticks TimeOfDay() const;

    // "2026-12-24 23:00:00"
    std::string ToString() const;

    constexpr auto operator<=>(const LocalDateTime&) const = default;
    constexpr LocalDateTime operator+(Ticks d) const { return LocalDateTime(ticks_ + d); }
    constexpr LocalDateTime operator-(Ticks d) const { return LocalDateTime(ticks_ - d); }
    constexpr Ticks operator-(const LocalDateTime& o) const { return ticks_ - o.ticks_; }

  private:
    std::chrono::year_month_day Civil() const;
    Ticks ticks_{0};
};

}  // namespace Engine
