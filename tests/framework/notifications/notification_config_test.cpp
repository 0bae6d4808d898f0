/*
 * Checks the rules that decide when a notification may fire and what it says, at hand-picked local
 * times around the end of 2026. A test builds a Situation from the current time, the session
 * starts and the store, hands it to the limits, policies or context objects, and compares the
 * time, id or refusal that comes back. Where a result is drawn at random, the test accepts a range
 * or a table entry instead of one value.
 */
#include "framework/core/notifications/notification_config.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/notifications/standard_context.h"
#include "framework/core/utils/d_random.h"

namespace {

using Config = NotificationConfig;
using Engine::DayOfWeek;
using Engine::LocalDateTime;
using Feel = Config::Feel;
using namespace std::chrono_literals;

LocalDateTime At(int day, int hour, int minute = 0) {
    // December 2026: the 24th is a Thursday, the 26th a Saturday.
    return LocalDateTime::FromCivil(2026, 12, day, hour, minute);
}

Config::Situation Standing(LocalDateTime now, Store store = Store::GOOGLE_PLAY) {
    return {now, {}, store};
}

class NotificationContextTest : public ::testing::Test {
  protected:
    NotificationContextTest() { Utils::DRandom::R() = Utils::DRandom::Generator(3); }
    ~NotificationContextTest() override { Utils::DRandom::R() = saved; }
    // Member initialisers run before the constructor body, so this copies the generator as it was
    // before the seed of 3 replaces it, and the destructor can put that state back.
    Utils::DRandom::Generator saved = Utils::DRandom::R();
};

}  // namespace

TEST(NotificationConfigTest, TheNotificationDayStartsAtElevenAndItsNightEndsAtTen) {
    // A notification day runs from 23:00 to 23:00, so 22:30 on the 24th still belongs to the day
    // that began on the 23rd.
    EXPECT_EQ(Config::GetNotifDayStart(At(24, 22, 30)), At(23, 23));
    EXPECT_EQ(Config::GetNotifDayStart(At(24, 23, 30)), At(24, 23));
    EXPECT_EQ(Config::GetNotifDayStart(At(24, 23)), At(24, 23));
    EXPECT_EQ(Config::GetNotifDayStart(At(25, 0, 30)), At(24, 23));

    // Both ends lie outside the night: 23:00 and 10:00 sharp may be used, 23:01 and 9:59 may not.
    const std::pair<LocalDateTime, bool> night[] = {{At(24, 23), false}, {At(24, 23, 1), true},
                                                    {At(25, 3), true},   {At(25, 9, 59), true},
                                                    {At(25, 10), false}, {At(25, 22, 59), false}};
    for (const auto& [t, inside] : night) EXPECT_EQ(Config::IsInNight(t), inside) << t.ToString();

    EXPECT_EQ(Config::DelayOnNightTime(At(25, 15)), At(25, 15));
    for (int i = 0; i < 20; ++i) {
        const LocalDateTime moved = Config::DelayOnNightTime(At(25, 3));
        EXPECT_GE(moved, At(25, 10));
        EXPECT_LT(moved, At(25, 11));
        EXPECT_EQ(moved.TimeOfDay() % 1s, Engine::Ticks(0)) << "whole seconds";
    }
}

TEST(NotificationConfigTest, TheDayAllowanceScalesWithTheWakingHoursLeftRoundedHalfToEven) {
    // Ties go to the even neighbour. Rounding halves up would turn 0.5 into 1 and allow a
    // notification that the cases below refuse.
    const std::pair<double, int32_t> rounding[] = {{0.38, 0}, {0.5, 0}, {1.5, 2},  {2.5, 2},
                                                   {2.51, 3}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}};
    for (const auto& [value, rounded] : rounding)
        EXPECT_EQ(Config::RoundHalfToEven(value), rounded) << value;

    // At 16:30, 6.5 of the 13 waking hours are left: half of each day's limit.
    struct Case {
        LocalDateTime now;
        int32_t day;
        int32_t allowance;
    };
    // The allowance is the day limit times the hours left until 23:00, divided by 13. At 18:00 a
    // limit of 1 gives 5 / 13 = 0.38, so 0; at 16:30 a limit of 3 gives 1.5, so 2, and a limit of
    // 5 gives 2.5, also 2.
    const Case cases[] = {{At(24, 18), 1, 0},     {At(24, 16, 30), 1, 0}, {At(24, 16, 30), 3, 2},
                          {At(24, 16, 30), 5, 2}, {At(24, 16, 30), 6, 3}, {At(24, 10), 4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(Config::GetDayAllowance(Standing(c.now), c.now + 1h, {c.day, 5}), c.allowance)
            << c.now.ToString() << " day " << c.day;
    // Tomorrow's notification day has the whole limit.
    EXPECT_EQ(Config::GetDayAllowance(Standing(At(24, 18)), At(25, 19), {1, 5}), 1);

    // Tier 0 at 18:00: later today is refused, tomorrow passes while it is empty.
    const Config::Limit tier0 = Config::LIMIT_TABLE[0];
    const Config::Situation s = Standing(At(24, 18));
    // The last argument holds the times already planned. It is empty here, so today's allowance of
    // 0 is what refuses.
    EXPECT_TRUE(Config::AreLimitsViolated(s, At(24, 19), tier0, {}));
    EXPECT_FALSE(Config::AreLimitsViolated(s, At(25, 19), tier0, {}));
    const LocalDateTime tomorrowNoon[] = {At(25, 12)};
    EXPECT_TRUE(Config::AreLimitsViolated(s, At(25, 19), tier0, tomorrowNoon));
    // Five a week: a sixth in the same seven-day block is refused, the next block is free.
    const LocalDateTime week[] = {At(25, 12), At(26, 12), At(27, 12), At(28, 12), At(29, 12)};
    // The day limit of 6 is not reached with one notification a day, so the week limit decides.
    // Blocks count from the current notification day: the 30th is the seventh day of the first
    // block, the 31st opens the second.
    EXPECT_TRUE(Config::AreLimitsViolated(s, At(30, 12), {6, 5}, week));
    EXPECT_FALSE(Config::AreLimitsViolated(s, At(31, 12), {6, 5}, week));
}

TEST(NotificationConfigTest, PoliciesKeepSpacingQuietNightsAndAStartMargin) {
    const Config::Situation s = Standing(At(24, 12));
    const LocalDateTime known[] = {At(24, 15)};
    // The gap to a known time must be at least 59 minutes on either side: 15:58 is 58 minutes
    // after 15:00 and 14:02 is 58 minutes before it, so both are refused.
    EXPECT_TRUE(Config::ArePoliciesViolated(s, At(24, 15, 58), known));
    EXPECT_FALSE(Config::ArePoliciesViolated(s, At(24, 15, 59), known));
    EXPECT_TRUE(Config::ArePoliciesViolated(s, At(24, 14, 2), known));
    EXPECT_TRUE(Config::ArePoliciesViolated(s, At(25, 2), {}));
    EXPECT_TRUE(Config::ArePoliciesViolated(s, At(24, 12, 29), {}));
    EXPECT_FALSE(Config::ArePoliciesViolated(s, At(24, 12, 30), {}));
}

TEST(NotificationConfigTest, AReminderThatFallsInTheNightGivesWayToTheNextMemberOfItsGroup) {
    const Config::Situation s = Standing(At(24, 21, 30));
    // This late a high tier is needed: with 1.5 of 13 waking hours left, a day limit of 4 would
    // allow 0.46, rounded to 0, and refuse 22:30 as well.
    const Config::Limit tier7 = Config::LIMIT_TABLE[7];
    const Config::Reminder sixHours(0, 6);
    EXPECT_EQ(sixHours.GetDateTime(s), At(25, 3, 30));
    EXPECT_FALSE(sixHours.GetData(s, tier7, {}));
    // Entry 14: six, four and two hours all land in the night; one hour later still passes.
    const auto found = Config::GetStandardContexts()[14]->GetData(s, tier7, {});
    // From 21:30 the longer waits end at 3:30, 1:30 and 23:30, all inside the night, so the group
    // falls through to one hour.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "Reminder_0d1h");
    EXPECT_EQ(found->dateTime, At(24, 22, 30));
}

TEST_F(NotificationContextTest,
       WeeklyHotSpotsComeAWeekAheadOnTheSameWeekdayAndOnThursdaysForMyket) {
    const Config::WeeklyHotSpot saturday(0, DayOfWeek::SATURDAY, 21);
    const Config::WeeklyHotSpot saturdayLater(1, DayOfWeek::SATURDAY, 21);
    struct Case {
        LocalDateTime now;
        Store store;
        const Config::WeeklyHotSpot& spot;
        LocalDateTime nominal;
        std::string id;
    };
    // A hot spot on the current notification day is passed over even hours before its time: on
    // Saturday the 26th at 18:00 the result is 2 January, not 21:00 that evening. For Myket and
    // Cafe Bazaar Saturday becomes Thursday, so from Thursday the 24th the same rule gives the
    // 31st.
    const Case cases[] = {
        {At(24, 18), Store::GOOGLE_PLAY, saturday, At(26, 21), "WeeklyHotSpot_w0h21Sat"},
        {At(26, 18), Store::GOOGLE_PLAY, saturday, LocalDateTime::FromCivil(2027, 1, 2, 21),
         "WeeklyHotSpot_w0h21Sat"},
        // At 23:30 on Friday Saturday's notification day has begun.
        {At(25, 23, 30), Store::APP_STORE, saturday, LocalDateTime::FromCivil(2027, 1, 2, 21),
         "WeeklyHotSpot_w0h21Sat"},
        {At(26, 18), Store::GOOGLE_PLAY, saturdayLater, LocalDateTime::FromCivil(2027, 1, 9, 21),
         "WeeklyHotSpot_w1h21Sat"},
        {At(24, 18), Store::MYKET, saturday, At(31, 21), "WeeklyHotSpot_w0h21Thu"},
        {At(23, 18), Store::CAFE_BAZAAR, saturday, At(24, 21), "WeeklyHotSpot_w0h21Thu"},
    };
    for (const Case& c : cases) {
        const Config::Situation s = Standing(c.now, c.store);
        const auto t = c.spot.GetDateTime(s);
        ASSERT_TRUE(t);
        // The time is spread around the nominal hour, so 21:00 may come out anywhere from 20:00 up
        // to, but not including, 22:00.
        EXPECT_GE(*t, c.nominal - 1h) << c.now.ToString();
        EXPECT_LT(*t, c.nominal + 1h) << c.now.ToString();
        EXPECT_EQ(c.spot.GetContextId(s), c.id);
    }
    EXPECT_EQ(Config::WeeklyHotSpot(0, DayOfWeek::SUNDAY, 14).LocalizedDayOfWeek(Store::MYKET),
              DayOfWeek::FRIDAY);
}

TEST_F(NotificationContextTest, DailyAndUserHotSpotsFollowTheClockAndThePlayersHabits) {
    const Config::DailyHotSpot tonight(0, 21);
    EXPECT_FALSE(tonight.GetDateTime(Standing(At(24, 19, 30)))) << "less than two hours ahead";
    const auto t = tonight.GetDateTime(Standing(At(24, 18)));
    ASSERT_TRUE(t);
    EXPECT_GE(*t, At(24, 20));
    EXPECT_LT(*t, At(24, 22));
    EXPECT_EQ(Config::DailyHotSpot(1, 21).GetContextId({}), "DailyHotSpot_d1h21");

    // Three of the four sessions began between 20:00 and 22:00, so the evening outweighs the one
    // at 9:00 and sets the hours expected for the next day.
    const LocalDateTime evenings[] = {At(20, 20, 10), At(21, 20, 40), At(22, 21, 50), At(22, 9)};
    const Config::Situation s{At(24, 12), evenings, Store::UNDEFINED};
    const Config::UserHotSpot nextDay(1);
    for (int i = 0; i < 20; ++i) {
        const auto u = nextDay.GetDateTime(s);
        ASSERT_TRUE(u);
        EXPECT_GE(*u, At(25, 20));
        EXPECT_LT(*u, At(25, 23));
    }
    EXPECT_EQ(nextDay.GetContextId(s), "UserHotSpot_d1");
    // Late in the day, today's bucket is less than two hours ahead: no hot spot.
    EXPECT_FALSE(Config::UserHotSpot(0).GetDateTime({At(24, 19), evenings, Store::UNDEFINED}));
    const LocalDateTime scattered[] = {At(20, 20, 10), At(21, 8), At(22, 14)};
    EXPECT_FALSE(nextDay.GetDateTime({At(24, 12), scattered, Store::UNDEFINED}));
}

TEST_F(NotificationContextTest, PlaceholdersBecomeNamesNumbersAndEmojiAndUnknownWordsVanish) {
    const auto& names = Config::ARGS.at(Config::Expression::NAME);
    const auto& joyful = Config::EMOJIS.at(Feel::JOYFUL);
    const auto& cool = Config::EMOJIS.at(Feel::COOL);
    for (int round = 0; round < 10; ++round) {
        // {name} and {joyful} are replaced by an entry of their tables, while {nothing} is unknown
        // and leaves no trace. The feel and the count add the emoji at the end.
        const std::string built = Config::Build("{name} won {joyful}{nothing}!", Feel::COOL, 3);
        const size_t won = built.find(" won ");
        ASSERT_NE(won, std::string::npos) << built;
        EXPECT_NE(std::ranges::find(names, built.substr(0, won)), names.end()) << built;
        const size_t bang = built.find("! ");
        ASSERT_NE(bang, std::string::npos) << built;
        const std::string emoji = built.substr(won + 5, bang - won - 5);
        EXPECT_NE(std::ranges::find(joyful, emoji), joyful.end()) << built;
        // Three emoji of the content's own feel after one space.
        std::string tail = built.substr(bang + 2);
        for (int i = 0; i < 3; ++i) {
            // Emoji differ in their number of bytes, so the tail is taken apart from the front,
            // removing exactly the bytes of the entry that matched.
            const auto match =
                std::ranges::find_if(cool, [&](std::string_view e) { return tail.starts_with(e); });
            ASSERT_NE(match, cool.end()) << built;
            tail.erase(0, match->size());
        }
        EXPECT_TRUE(tail.empty()) << built;
    }
    // A brace that is never closed stays in the text. Feel::NONE adds no emoji, yet a count above
    // 0 still adds the separating space; with a count of 0 the space is gone too.
    EXPECT_EQ(Config::Build("Race {LEVEL", Feel::NONE, 2), "Race {LEVEL ");
    EXPECT_EQ(Config::Build("{}{x}", Feel::NONE, 0), "");

    const Config::Content content("4", "{Neighbors} racers", "Go", Feel::NONE);
    EXPECT_EQ(content.id, "4");
    EXPECT_TRUE(content.title.ends_with(" racers ")) << content.title;
    EXPECT_EQ(content.text, "Go ");
    EXPECT_NE(std::ranges::find(Config::NOTIF_COLOR_PALETTE, content.color),
              Config::NOTIF_COLOR_PALETTE.end());
}

TEST(NotificationConfigTest, TablesHoldTheirEntriesAndTheVariationSelectors) {
    EXPECT_EQ(Config::GetStandardContexts().size(), 47u);
    EXPECT_EQ(Config::EMOJIS.at(Feel::ALL).size(), 153u);
    // at() throws for a missing key, so Feel::NONE must not be looked up that way.
    EXPECT_EQ(Config::EMOJIS.count(Feel::NONE), 0u);
    EXPECT_EQ(Config::ARGS.at(Config::Expression::NEIGHBORS).front(), "5");
    EXPECT_EQ(Config::ARGS.at(Config::Expression::NEIGHBORS).back(), "15");
    EXPECT_EQ(Config::ARGS.at(Config::Expression::NAME).size(), 20u);
    EXPECT_EQ(Config::EMOJIS.at(Feel::ACHIEVEMENT)[3], "\u2B50\uFE0F");
    EXPECT_EQ(Config::EMOJIS.at(Feel::COMPETITIVE)[1], "\u270C\uFE0F");
    int selectors = 0;
    for (const auto& e : Config::EMOJIS.at(Feel::ALL)) selectors += e.ends_with("\uFE0F");
    EXPECT_EQ(selectors, 4);  // smiling and frowning face, heart, skull and crossbones
}

TEST(NotificationConfigTest, TheLimitTierCountsTheThresholdsReachedUpToSeven) {
    Config config;
    // Nine thresholds, yet the index stops at 7 for level 500, which has reached them all. A level
    // equal to a threshold has reached it, so 59 gives 6 and 60 gives 7.
    config.levelThresholds = {3, 6, 10, 15, 25, 40, 60, 80, 100};
    const std::pair<int32_t, int32_t> tiers[] = {{1, 0},  {3, 1},  {9, 2},  {10, 3},
                                                 {59, 6}, {60, 7}, {500, 7}};
    for (const auto& [level, tier] : tiers) EXPECT_EQ(config.GetLimitIndex(level), tier) << level;
    EXPECT_EQ(config.GetLimit(12), (Config::Limit{4, 16}));
    EXPECT_EQ(Config().GetLimitIndex(50), 0);

    // All four start with index 0. GetStandardContents fills in the position in this table, so a
    // shuffled copy can be traced back to its source.
    config.standardContents = {{"a", "", Feel::NONE, 0},
                               {"b", "", Feel::NONE, 0},
                               {"c", "", Feel::NONE, 0},
                               {"d", "", Feel::NONE, 0}};
    const auto shuffled = config.GetStandardContents(99);
    ASSERT_EQ(shuffled.size(), 4u);
    for (const auto& c : shuffled)
        EXPECT_EQ(config.standardContents[static_cast<size_t>(c.index)].title, c.title);
    const auto again = config.GetStandardContents(99);
    EXPECT_TRUE(std::ranges::equal(shuffled, again, {}, &Config::StandardContent::index,
                                   &Config::StandardContent::index));
}
