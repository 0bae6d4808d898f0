/*
 * Turns calendar parts into one tick count from 0001-01-01 and back. Nothing but the count is
 * stored: the date accessors go through Civil() and the time accessors through TimeOfDay(), each
 * computing afresh. Days are found by floor division, so a count below zero falls on the preceding
 * date with a time of day that is still positive or zero.
 */
#include "engine/platform/local_date_time.h"

#include <fmt/format.h>

namespace Engine {

namespace {

using namespace std::chrono;

constexpr sys_days kFirstDay = sys_days(std::chrono::year(1) / January / 1);

// Plain division rounds towards zero, so one is taken off when there is a remainder and the signs
// differ: -1 by 10 gives 0, corrected to -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

const char* ShortEnglishName(DayOfWeek day) {
    static constexpr const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const auto i = static_cast<int32_t>(day);
    return i >= 0 && i < 7 ? names[i] : "";
}

LocalDateTime LocalDateTime::FromCivil(int y, int m, int d, int hh, int mm, int ss) {
    const sys_days date =
        sys_days(std::chrono::year(y) / std::chrono::month(static_cast<unsigned>(m)) /
                 std::chrono::day(static_cast<unsigned>(d)));
    const int64_t days = (date - kFirstDay).count();
    return LocalDateTime(Ticks(days * TICKS_PER_DAY) + hours(hh) + minutes(mm) + seconds(ss));
}

year_month_day LocalDateTime::Civil() const {
    const int64_t days = FloorDiv(ticks_.count(), TICKS_PER_DAY);
    return year_month_day(kFirstDay + std::chrono::days(days));
}

int LocalDateTime::year() const {
    return static_cast<int>(Civil().year());
}
int LocalDateTime::month() const {
    return static_cast<int>(static_cast<unsigned>(Civil().month()));
}
int LocalDateTime::day() const {
    return static_cast<int>(static_cast<unsigned>(Civil().day()));
}
int LocalDateTime::hour() const {
    return static_cast<int>(duration_cast<hours>(TimeOfDay()).count());
}
int LocalDateTime::minute() const {
    // The cast counts minutes since midnight: 22:30 is 1350, and 1350 % 60 leaves 30.
    return static_cast<int>(duration_cast<minutes>(TimeOfDay()).count() % 60);
}
int LocalDateTime::second() const {
    return static_cast<int>(duration_cast<seconds>(TimeOfDay()).count() % 60);
}

// Day 0 gives 1, Monday. Adding 7 before the second remainder keeps negative days in range: day -3
// gives -2, then 5, Friday.
DayOfWeek LocalDateTime::dayOfWeek() const {
    const int64_t days = FloorDiv(ticks_.count(), TICKS_PER_DAY);
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>(((days + 1) % 7 + 7) % 7);
}

LocalDateTime LocalDateTime::Date() const {
    return LocalDateTime(Ticks(FloorDiv(ticks_.count(), TICKS_PER_DAY) * TICKS_PER_DAY));
}

Ticks LocalDateTime::TimeOfDay() const {
    return ticks_ - Date().ticks_;
}

std::string LocalDateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year(), month(), day(), hour(),
                       minute(), second());
}

}  // namespace Engine
