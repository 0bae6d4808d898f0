/*
 * Checks the conversion between a local date and time and one 64-bit number, whose top two bits
 * give the kind and whose other bits hold the ticks. Fake clocks with fixed offsets from UTC make
 * the results independent of the machine's zone.
 */
#include "framework/core/save/binary_date.h"

#include <gtest/gtest.h>

using Engine::LocalDateTime;
using namespace std::chrono_literals;

TEST(BinaryDateTest, LocalTimesRoundTripThroughTheUtcInstantWithTheLocalKindBits) {
    const Engine::FakeLocalClock tehran(LocalDateTime::FromCivil(2026, 1, 1), 210min);
    const Engine::FakeLocalClock newYork(LocalDateTime::FromCivil(2026, 1, 1), -300min);
    // An ordinary date and one near each end of the calendar, where the shift to UTC could leave
    // the valid range.
    const LocalDateTime dates[] = {LocalDateTime::FromCivil(2026, 12, 24, 23, 0, 1),
                                   LocalDateTime::FromCivil(1, 1, 1, 1, 0),
                                   LocalDateTime::FromCivil(9999, 12, 31, 12)};
    for (const LocalDateTime& d : dates) {
        for (const Engine::FakeLocalClock* clock : {&tehran, &newYork}) {
            const int64_t data = BinaryDate::ToBinary(d, *clock);
            // The cast comes first because shifting a negative signed number would copy its sign
            // bit. The value 2 is binary 10, the local kind.
            EXPECT_EQ(static_cast<uint64_t>(data) >> 62, 2u) << d.ToString();
            EXPECT_EQ(BinaryDate::FromBinary(data, *clock), d) << d.ToString();
        }
    }
    // The stored ticks are UTC: 23:00:01 in Tehran is 19:30:01 UTC.
    const int64_t data = BinaryDate::ToBinary(dates[0], tehran);
    EXPECT_EQ(
        static_cast<uint64_t>(data) & BinaryDate::TICKS_MASK,
        static_cast<uint64_t>(LocalDateTime::FromCivil(2026, 12, 24, 19, 30, 1).ticks().count()));
    // Read on a device in another zone, the same instant shows that zone's reading.
    EXPECT_EQ(BinaryDate::FromBinary(data, newYork),
              LocalDateTime::FromCivil(2026, 12, 24, 14, 30, 1));
    // One hour past the calendar's start in Tehran is before it in UTC: the ticks wrap.
    const int64_t early = BinaryDate::ToBinary(dates[1], tehran);
    // 01:00 less 3:30 is 150 minutes before the start, so the ticks end that far below the
    // ceiling.
    EXPECT_EQ(static_cast<uint64_t>(early) & BinaryDate::TICKS_MASK,
              static_cast<uint64_t>(BinaryDate::TICKS_CEILING - (150min / Engine::Ticks(1))));
}

TEST(BinaryDateTest, UtcAndUnspecifiedKindsAreReadAndImpossibleValuesRefused) {
    const Engine::FakeLocalClock clock(LocalDateTime::FromCivil(2026, 1, 1), 60min);
    const LocalDateTime noon = LocalDateTime::FromCivil(2026, 6, 1, 12);
    const int64_t ticks = noon.ticks().count();
    // Without kind bits the ticks are taken as local already; with the UTC bit the clock's 60
    // minutes are added, so 12:00 becomes 13:00.
    EXPECT_EQ(BinaryDate::FromBinary(ticks, clock), noon);
    EXPECT_EQ(BinaryDate::FromBinary(
                  static_cast<int64_t>(static_cast<uint64_t>(ticks) | BinaryDate::UTC_KIND), clock),
              noon + 1h);
    const int64_t bothKinds = static_cast<int64_t>(static_cast<uint64_t>(ticks) |
                                                   BinaryDate::UTC_KIND | BinaryDate::LOCAL_KIND);
    EXPECT_FALSE(BinaryDate::FromBinary(bothKinds, clock));
    EXPECT_FALSE(BinaryDate::FromBinary(LocalDateTime::MAX_TICKS + 1, clock));
    // Local ticks may pass the calendar's end by a zone's offset, but no zone is two days from
    // UTC.
    EXPECT_FALSE(BinaryDate::FromBinary(
        static_cast<int64_t>(BinaryDate::LOCAL_KIND |
                             (LocalDateTime::MAX_TICKS + 2 * LocalDateTime::TICKS_PER_DAY)),
        clock));
}
