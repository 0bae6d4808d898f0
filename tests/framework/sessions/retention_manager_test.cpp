/*
 * Checks how RetentionManager counts days played in a row, by moving a fake clock and then
 * stepping the world past the manager's periodic day check. The clock is set before Start, because
 * the first day of the run comes from it. Saved bytes are compared with a Record built by hand, so
 * a change of the file layout fails here too.
 */
#include "framework/core/sessions/retention_manager.h"

#include <gtest/gtest.h>

#include "tests/framework/analytics/analytics_fixture.h"

namespace {

using AnalyticsTest::Record;
using Engine::LocalDateTime;

class RetentionFixture : public AnalyticsTest::Fixture {
  protected:
    // Whatever start-up should see, a clock time or a placed file, must be set before this call.
    void Start() {
        retention = managers->AddComponent<RetentionManager>();
        Launch();
    }
    // The game still running on `day` of January 2026 at 10:00, one day check later.
    void PlayOn(int day) {
        clock.clock.SetNow(LocalDateTime::FromCivil(2026, 1, day, 10));
        // The extra 0.1 s carries the stepping past the interval, so rounding in the frame times
        // cannot leave the check just short.
        tw.StepSeconds(RetentionManager::DAY_CHECK_INTERVAL + 0.1);
    }

    RetentionManager* retention = nullptr;
};

}  // namespace

TEST_F(RetentionFixture, ConsecutiveDaysCountUpAndAMissedDayStartsAgain) {
    const LocalDateTime first = LocalDateTime::FromCivil(2026, 1, 5, 10);
    clock.clock.SetNow(first);
    Start();
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 1);
    // A second check on the same day adds nothing: the 5th, 5th, 6th and 7th make 3.
    PlayOn(5);
    PlayOn(6);
    PlayOn(7);
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 3);
    PlayOn(9);
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 1);
    EXPECT_EQ(retention->GetConsecutiveStartTime(), LocalDateTime::FromCivil(2026, 1, 9, 10));
    // Ticks of 100 ns since 0001-01-01, local time.
    EXPECT_EQ(FileBytes(RetentionManager::SAVE_FILE_NAME),
              Record(0)
                  .Long(first.ticks().count())
                  .Long(LocalDateTime::FromCivil(2026, 1, 9, 10).ticks().count())
                  .Int(1)
                  .bytes);
    // Pins the tick scale itself, since both sides of the comparison above would move together if
    // the epoch or unit changed.
    EXPECT_EQ(first.ticks().count(), 639'032'040'000'000'000);
}

TEST_F(RetentionFixture, ARunningGameCountsTheNextDayAcrossAMonthEndAtTheNextCheck) {
    clock.clock.SetNow(LocalDateTime::FromCivil(2026, 1, 31, 23, 59, 58));
    Start();
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 1);
    // 23:59:58 plus three seconds is 00:00:01 on 1 February, so the day changes although hardly
    // any time has passed.
    clock.clock.Advance(std::chrono::seconds(3));
    tw.StepSeconds(RetentionManager::DAY_CHECK_INTERVAL + 0.1);
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 2);
}

TEST_F(RetentionFixture, TheCalendarIsTheLocalOneSoATimeZoneChangeMovesTheDay) {
    clock.clock.SetNow(LocalDateTime::FromCivil(2026, 2, 28, 23, 30));
    Start();
    // Flying two hours east: the same instant is already 1 March on the wall clock.
    clock.clock.SetUtcOffset(std::chrono::hours(2));
    // 23:30 plus two hours reads 01:30, and 2026 has no 29 February, so 1 March is the next day.
    tw.StepSeconds(5.1);
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 2);
    // And back west, the day reads as 28 February again: neither last nor next, a new run.
    clock.clock.SetUtcOffset(std::chrono::hours(0));
    tw.StepSeconds(5.1);
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 1);
}

TEST_F(RetentionFixture, ADamagedCountReadsAsOne) {
    clock.clock.SetNow(LocalDateTime::FromCivil(2026, 1, 5, 10));
    PlaceFile(RetentionManager::SAVE_FILE_NAME,
              Record(0).Long(INT64_MIN).Long(INT64_MAX).Int(-4).bytes);
    // The saved times are the two extremes of a 64-bit integer and the count is negative, yet
    // start-up must end with a new run from the current clock.
    Start();
    EXPECT_EQ(retention->GetConsecutiveDayCount(), 1);
    EXPECT_EQ(retention->GetConsecutiveStartTime(), LocalDateTime::FromCivil(2026, 1, 5, 10));
}
