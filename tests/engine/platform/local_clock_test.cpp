/*
 * Checks calendar arithmetic on a local date and time that carries no zone, and the clocks that
 * translate such values to and from UTC. Values are compared as text, as weekdays and as raw
 * ticks, so parsing a civil date and printing it are held against each other. The fake clock moves
 * only when told to, while the system clock takes its offset from TZ. The installed platform clock
 * and TZ belong to the whole process, so the tests that change them put them back.
 */
#include "engine/platform/local_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/platform/platform.h"

using Engine::DayOfWeek;
using Engine::LocalDateTime;
using namespace std::chrono_literals;

TEST(LocalDateTimeTest, CivilPartsWeekdaysAndWallClockArithmetic) {
    struct Case {
        LocalDateTime t;
        std::string text;
        DayOfWeek weekday;
    };
    const Case cases[] = {
        {LocalDateTime::FromCivil(1, 1, 1), "0001-01-01 00:00:00", DayOfWeek::MONDAY},
        {LocalDateTime::FromCivil(1970, 1, 1), "1970-01-01 00:00:00", DayOfWeek::THURSDAY},
        {LocalDateTime::FromCivil(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59",
         DayOfWeek::THURSDAY},
        {LocalDateTime::FromCivil(2026, 12, 26, 22, 30), "2026-12-26 22:30:00",
         DayOfWeek::SATURDAY},
        {LocalDateTime::FromCivil(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59",
         DayOfWeek::FRIDAY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.ToString(), c.text);
        EXPECT_EQ(c.t.dayOfWeek(), c.weekday) << c.text;
    }
    EXPECT_EQ(LocalDateTime::FromCivil(1970, 1, 1).ticks().count(),
              Engine::LocalClock::UNIX_EPOCH_TICKS);
    // The range ends on the last tick of year 9999: its last whole second starts TICKS_PER_SECOND
    // - 1 ticks below MAX_TICKS.
    EXPECT_EQ(LocalDateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks().count(),
              LocalDateTime::MAX_TICKS - (LocalDateTime::TICKS_PER_SECOND - 1));

    const LocalDateTime evening = LocalDateTime::FromCivil(2026, 2, 28, 22, 30);
    // 2026 is not a leap year, so two hours after 22:30 on 28 February is already 1 March.
    EXPECT_EQ((evening + 2h).ToString(), "2026-03-01 00:30:00");
    EXPECT_EQ(evening.Date().ToString(), "2026-02-28 00:00:00");
    EXPECT_EQ(evening.TimeOfDay(), 22h + 30min);
    EXPECT_EQ((evening + 24h) - evening, 24h);
    EXPECT_EQ(ShortEnglishName(DayOfWeek::SUNDAY), std::string("Sun"));
    EXPECT_EQ(ShortEnglishName(DayOfWeek::SATURDAY), std::string("Sat"));
}

TEST(LocalClockTest, TheFakeKeepsItsOffsetAndAdvancesByHand) {
    const LocalDateTime start = LocalDateTime::FromCivil(2026, 12, 24, 22, 30);
    Engine::FakeLocalClock clock(start, 210min);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(clock.ToLocal(clock.ToUtc(start)), start);
    // Local 22:30 at 210 minutes east is 19:00 UTC. Subtracting UNIX_EPOCH_TICKS, the tick count
    // of 1970-01-01, turns it into time since the Unix epoch.
    EXPECT_EQ(clock.UtcNow().time_since_epoch(),
              (start - 210min).ticks() - Engine::Ticks(Engine::LocalClock::UNIX_EPOCH_TICKS));
    clock.Advance(45min);
    EXPECT_EQ(clock.Now().ToString(), "2026-12-24 23:15:00");
    // A new offset keeps the instant and changes only the local reading: 23:15 at +3:30 is 19:45
    // UTC, which is 14:45 at -5.
    clock.SetUtcOffset(-5h);
    EXPECT_EQ(clock.Now().ToString(), "2026-12-24 14:45:00");

    Engine::Platform::SetLocalClock(&clock);
    EXPECT_EQ(&Engine::Platform::localClock(), &clock);
    // The slot must be emptied while the clock still exists, or it would point at a dead stack
    // object.
    Engine::Platform::SetLocalClock(nullptr);
    EXPECT_NE(&Engine::Platform::localClock(), &clock);
}

TEST(LocalClockTest, TheSystemClockReadsTheTimeZoneOfTheEnvironment) {
    const char* old = std::getenv("TZ");
    // setenv may invalidate the text getenv returned, so it is copied first; afterwards the old
    // pointer only tells whether TZ was set.
    const std::string saved = old ? old : "";
    // Three and a half hours east of UTC, no summer time: no zone database needed.
    setenv("TZ", "IRT-3:30", 1);
    tzset();
    Engine::SystemLocalClock clock;
    const LocalDateTime local = LocalDateTime::FromCivil(2026, 6, 1, 1, 0, 0) + Engine::Ticks(7);
    const Engine::UtcTime utc = clock.ToUtc(local);
    // 01:00 on 1 June minus 3:30 is 21:30 on 31 May. The 7 extra ticks show that fractions of a
    // second survive the conversion.
    EXPECT_EQ(utc.time_since_epoch() + Engine::Ticks(Engine::LocalClock::UNIX_EPOCH_TICKS),
              (LocalDateTime::FromCivil(2026, 5, 31, 21, 30) + Engine::Ticks(7)).ticks());
    EXPECT_EQ(clock.ToLocal(utc), local);
    const auto sinceNow = clock.Now() - clock.ToLocal(clock.UtcNow());
    // The two sides read the clock at different moments, hence a tolerance instead of equality.
    EXPECT_LT(std::chrono::abs(sinceNow), Engine::Ticks(std::chrono::seconds(5)));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
