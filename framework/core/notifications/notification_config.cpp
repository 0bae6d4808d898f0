/*
 * Decides whether a notification may fire at a given time, counting in notification days that run
 * from 23:00 to 23:00. ArePoliciesViolated tests a candidate for spacing, night and lead time;
 * AreLimitsViolated tests it against the daily and weekly counts. Both compare it with the times
 * already known, and the limit they use comes from the tier that GetLimitIndex finds for the
 * player's level.
 */
#include "framework/core/notifications/notification_config.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/platform/platform_services.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/utils/d_random.h"

namespace {

using Config = NotificationConfig;
using std::chrono::hours;

constexpr Config::Duration DAY = hours(24);
constexpr Config::Duration WEEK = DAY * 7;
// The waking hours of a notification day.
constexpr double AWAKE_HOURS = 24.0 - 11.0;
// Ties the literal 11 above to NIGHT_DURATION, so changing one without the other fails to compile.
static_assert(Config::NIGHT_DURATION == hours(11));

// Known times strictly between `from` and `from + span`.
int32_t CountInside(std::span<const Config::DateTime> dateTimes, Config::DateTime from,
                    Config::Duration span) {
    return static_cast<int32_t>(std::ranges::count_if(
        dateTimes, [&](Config::DateTime d) { return d > from && d < from + span; }));
}

}  // namespace

Config::DateTime NotificationConfig::GetCurrentDateTime() {
    return Engine::Platform::localClock().Now();
}

// Monday 23:30 shifts to Tuesday 00:30, whose date is Tuesday 00:00, and back to Monday 23:00.
// Monday 22:59 gives Sunday 23:00.
Config::DateTime NotificationConfig::GetNotifDayStart(DateTime t) {
    // Shift so the notification day's start falls on a midnight, take that date, shift back.
    return (t - DAY_OFFSET).Date() + DAY_OFFSET;
}

bool NotificationConfig::IsInNight(DateTime t) {
    const DateTime start = GetNotifDayStart(t);
    return t > start && t < start + NIGHT_DURATION;
}

Config::Duration NotificationConfig::RandomSeconds(Duration span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // The span is cut to whole seconds and must fit an int32_t, which is about 68 years.
    return std::chrono::seconds(Utils::DRandom::Range(0, static_cast<int32_t>(seconds)));
}

Config::DateTime NotificationConfig::DelayOnNightTime(DateTime t) {
    if (!IsInNight(t)) return t;
    // 02:15 moves to between 10:00:00 and 10:59:59 of the same morning. IsInNight excludes 10:00
    // itself, so the result is never in the night again.
    return GetNotifDayStart(t) + NIGHT_DURATION + RandomSeconds(NIGHT_DELAYED_DURATION);
}

int32_t NotificationConfig::RoundHalfToEven(double value) {
    // Floor leaves a rest in [0, 1) for negative values too. A half goes to the even neighbour:
    // 2.5 gives 2, 3.5 gives 4, and -1.5 gives -2, where std::round would give 3 for the first.
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest < 0.5) return static_cast<int32_t>(down);
    if (rest > 0.5) return static_cast<int32_t>(down + 1);
    return static_cast<int32_t>(std::fmod(down, 2.0) == 0 ? down : down + 1);
}

int32_t NotificationConfig::GetDayAllowance(const Situation& s, DateTime t, const Limit& limit) {
    const DateTime dayStart = GetNotifDayStart(s.now);
    const DateTime dayEnd = dayStart + DAY;
    // A time in another notification day gets the full limit; only what is left of the current day
    // is scaled.
    if (!(t > dayStart && t < dayEnd)) return limit.day;
    // At 16:30 there are 6.5 hours left until 23:00, so a limit of 5 becomes 5 * 6.5 / 13 = 2.5,
    // rounded to 2. At 10:00 the factor is exactly 1.
    const double hoursLeft =
        std::chrono::duration<double, std::ratio<3600>>(dayEnd - s.now).count();
    return RoundHalfToEven(limit.day * hoursLeft / AWAKE_HOURS);
}

bool NotificationConfig::AreLimitsViolated(const Situation& s, DateTime t, const Limit& limit,
                                           std::span<const DateTime> dateTimes) {
    // The + 1 stands for the candidate, so `dateTimes` must not contain it already. With an
    // allowance of 5, four known times let it pass and five do not.
    if (CountInside(dateTimes, GetNotifDayStart(t), DAY) + 1 > GetDayAllowance(s, t, limit))
        return true;
    // Weeks are 7-day blocks counted from the start of the current notification day, not calendar
    // weeks. A time 10 days after that start falls in block 1, days 7 to 14. Flooring puts a time
    // just before the start in block -1, where truncation would give 0.
    const DateTime first = GetNotifDayStart(s.now);
    const int64_t weeks =
        std::chrono::floor<std::chrono::duration<int64_t, std::ratio<604800>>>(t - first).count();
    return CountInside(dateTimes, first + WEEK * weeks, WEEK) + 1 > limit.week;
}

bool NotificationConfig::ArePoliciesViolated(const Situation& s, DateTime t,
                                             std::span<const DateTime> dateTimes) {
    // The smaller time is subtracted from the larger, so the margin holds on both sides. A gap of
    // exactly 59 minutes passes; a known time equal to `t` does not.
    const bool crowded = std::ranges::any_of(
        dateTimes, [&](DateTime d) { return (d > t ? d - t : t - d) < NOTIF_MARGIN; });
    return crowded || IsInNight(t) || t < s.now + START_MARGIN;
}

int32_t NotificationConfig::GetLimitIndex() const {
    // An unanswered query yields 0, so the player is then treated as being at level 0.
    return GetLimitIndex(MessageManager::AskInt("CommonLevel"));
}

int32_t NotificationConfig::GetLimitIndex(int32_t commonLevel) const {
    // Capping at the last table index (7) keeps the LIMIT_TABLE lookup in range however many
    // thresholds the asset lists. With thresholds 10, 30, 60, level 30 passes two and gets tier 2,
    // {3, 12}. The loop stops at the first threshold not reached, so they must ascend.
    const int32_t tiers = static_cast<int32_t>(LIMIT_TABLE.size()) - 1;
    int32_t passed = 0;
    while (passed < tiers && passed < static_cast<int32_t>(levelThresholds.size()) &&
           commonLevel >= levelThresholds[static_cast<size_t>(passed)])
        ++passed;
    return passed;
}

std::vector<Config::StandardContent> NotificationConfig::GetStandardContents(
    int32_t contentSeed) const {
    std::vector<StandardContent> contents = standardContents;
    // Indices are set before the shuffle, so each content keeps the id of its place in the asset
    // whatever order the seed gives. The shuffle works on a copy and leaves the asset's list
    // alone.
    for (size_t i = 0; i < contents.size(); ++i) contents[i].index = static_cast<int32_t>(i);
    Utils::DRandom::Shuffle(contents, contentSeed);
    return contents;
}

void RegisterNotificationConfigTypes() {
    Engine::EnumInfo feels{"NotificationConfig.Feel", {}};
    // The names come from the table FeelNamed searches, so designer files and placeholders share
    // one spelling.
    for (const auto& [name, feel] : Config::FeelNames())
        feels.members.emplace_back(name, static_cast<long long>(feel));
    Engine::TypeRegistry::AddEnum(typeid(Config::Feel), std::move(feels));
    Engine::Reflect::Struct<Config::StandardContent>("NotificationConfig.StandardContent")
        .Field("title", &Config::StandardContent::title)
        .Field("text", &Config::StandardContent::text)
        .Field("feel", &Config::StandardContent::feel);
    Engine::Reflect::Struct<Config>("NotificationConfig")
        .Field("enabled", &Config::enabled)
        .Field("requestAuthorizationOnAppLaunch", &Config::requestAuthorizationOnAppLaunch)
        .Field("levelThresholds", &Config::levelThresholds)
        .Field("standardContents", &Config::standardContents);
}
