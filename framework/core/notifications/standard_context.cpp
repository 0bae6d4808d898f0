/*
 * Proposes the moments for standard notifications and holds the table of candidates. GetData asks
 * a context for a time through GetDateTime, then passes it only if the limits and policies allow
 * it; an empty result means the context declines. Mixed overrides GetData to try its members in
 * turn, so each member goes through that check by itself. Contexts keep no state between calls:
 * the present moment, the session starts and the store come in with the Situation, and the times
 * already taken come in separately.
 */
#include "framework/core/notifications/standard_context.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "framework/core/utils/d_random.h"

namespace {

using Config = NotificationConfig;
using Engine::DayOfWeek;
using std::chrono::hours;

constexpr Config::Duration DAYS(int32_t n) {
    return hours(24) * n;
}

// The midnight that begins the current notification day's calendar date.
Config::DateTime DayBase(const Config::Situation& s) {
    return Config::GetNotifDayStart(s.now) - Config::DAY_OFFSET;
}

// Nominal time - 1 h + a random moment of the two hours around it.
Config::DateTime AroundHotSpot(Config::DateTime nominal) {
    return nominal - Config::HOTSPOT_DURATION / 2 + Config::RandomSeconds(Config::HOTSPOT_DURATION);
}

}  // namespace

std::optional<Config::Context> Config::StandardContext::GetData(
    const Situation& s, const Limit& limit, std::span<const DateTime> dateTimes) const {
    const std::optional<DateTime> t = GetDateTime(s);
    // A context without a time skips the checks and declines.
    if (!t) return std::nullopt;
    if (AreLimitsViolated(s, *t, limit, dateTimes) || ArePoliciesViolated(s, *t, dateTimes))
        return std::nullopt;
    return Context{GetContextId(s), *t};
}

// Counts from now and not from midnight, so it yields a time whatever the hour: at 15:10, six
// hours gives 21:10.
std::optional<Config::DateTime> Config::Reminder::GetDateTime(const Situation& s) const {
    return s.now + DAYS(day) + hours(hour);
}

std::string Config::Reminder::GetContextId(const Situation&) const {
    return fmt::format("Reminder_{}d{}h", day, hour);
}

std::optional<Config::DateTime> Config::DailyHotSpot::GetDateTime(const Situation& s) const {
    const DateTime nominal = DayBase(s) + DAYS(day) + hours(hour);
    // The margin is tested against the nominal hour, before the random shift, so chance does not
    // decide whether the context declines.
    if (nominal < s.now + HOTSPOT_MARGIN) return std::nullopt;
    return AroundHotSpot(nominal);
}

std::string Config::DailyHotSpot::GetContextId(const Situation&) const {
    return fmt::format("DailyHotSpot_d{}h{}", day, hour);
}

// Adding 5 modulo 7 moves a weekday two days back: Saturday, 6, becomes 11 % 7 = 4, Thursday, and
// Sunday, 0, becomes 5, Friday.
DayOfWeek Config::WeeklyHotSpot::LocalizedDayOfWeek(Store store) const {
    // The Persian weekend is Thursday and Friday.
    if (store == Store::CAFE_BAZAAR || store == Store::MYKET)
        return static_cast<DayOfWeek>((static_cast<int32_t>(dayOfWeek) + 5) % 7);
    return dayOfWeek;
}

// Unlike DailyHotSpot this never declines by itself, because its date lies at least one day after
// the base.
std::optional<Config::DateTime> Config::WeeklyHotSpot::GetDateTime(const Situation& s) const {
    const DateTime base = DayBase(s);
    const auto today = static_cast<int32_t>(base.dayOfWeek());
    const auto target = static_cast<int32_t>(LocalizedDayOfWeek(s.store));
    // The same weekday means a week ahead, never today.
    const int32_t daysAhead = today < target ? target - today : target + 7 - today;
    return AroundHotSpot(base + hours(hour) + DAYS(daysAhead) + DAYS(7 * week));
}

std::string Config::WeeklyHotSpot::GetContextId(const Situation& s) const {
    // Uses the shifted weekday, so the id names the day the notification really falls on.
    return fmt::format("WeeklyHotSpot_w{}h{}{}", week, hour,
                       Engine::ShortEnglishName(LocalizedDayOfWeek(s.store)));
}

// Sorts past session starts into three-hour buckets, takes the fullest and picks a random moment
// within it. It declines when the fullest bucket holds too few sessions to show a habit.
std::optional<Config::DateTime> Config::UserHotSpot::GetDateTime(const Situation& s) const {
    constexpr int32_t BUCKETS = 24 / USER_HOTSPOT_BUCKET_SIZE;
    std::array<int32_t, BUCKETS> counts{};
    for (const DateTime start : s.sessionStarts) {
        // Hours since the notification day began: 23:00 is 0.
        const int64_t h = std::chrono::floor<hours>(start.TimeOfDay() - DAY_OFFSET).count() % 24;
        ++counts[static_cast<size_t>(h / USER_HOTSPOT_BUCKET_SIZE)];
    }
    const int32_t most = *std::ranges::max_element(counts);
    if (most < USER_HOTSPOT_MIN_BUCKET_COUNT_POSSIBLE) return std::nullopt;
    const DateTime dayStart = GetNotifDayStart(s.now) + DAYS(day);
    const Duration bucketSpan = hours(USER_HOTSPOT_BUCKET_SIZE);
    std::vector<int32_t> best;
    for (int32_t i = 0; i < BUCKETS; ++i) {
        if (counts[static_cast<size_t>(i)] != most) continue;
        // One tied bucket that begins sooner than the margin makes the whole context decline, even
        // if another would still fit. In a Mixed group the next member then gets its turn.
        if (dayStart + bucketSpan * i < s.now + HOTSPOT_MARGIN) return std::nullopt;
        best.push_back(i);
    }
    // `best` has at least one entry, since some bucket holds the maximum. Ties are settled by
    // chance.
    const int32_t i = Utils::DRandom::Random(best);
    return dayStart + bucketSpan * i + RandomSeconds(bucketSpan);
}

std::string Config::UserHotSpot::GetContextId(const Situation&) const {
    return fmt::format("UserHotSpot_d{}", day);
}

std::optional<Config::Context> Config::Mixed::GetData(const Situation& s, const Limit& limit,
                                                      std::span<const DateTime> dateTimes) const {
    // The order of the members is their preference. A member refused by the limits or policies is
    // passed over just like one that proposes no time.
    for (const auto& member : contexts)
        if (std::optional<Context> found = member->GetData(s, limit, dateTimes)) return found;
    return std::nullopt;
}

namespace {

using ContextPtr = std::unique_ptr<const Config::StandardContext>;

// These short makers keep the table below readable. R sets the day to 0, so its argument is plain
// hours from now.
ContextPtr R(int32_t hour) {
    return std::make_unique<Config::Reminder>(0, hour);
}
ContextPtr D(int32_t day, int32_t hour) {
    return std::make_unique<Config::DailyHotSpot>(day, hour);
}
ContextPtr W(int32_t week, DayOfWeek day, int32_t hour) {
    return std::make_unique<Config::WeeklyHotSpot>(week, day, hour);
}
ContextPtr U(int32_t day) {
    return std::make_unique<Config::UserHotSpot>(day);
}
template <class... M>
ContextPtr Mix(M... members) {
    // The pointers can only be moved, which an initializer list does not allow, so they are pushed
    // one at a time. The comma fold runs from left to right and keeps the order of the arguments.
    std::vector<ContextPtr> list;
    (list.push_back(std::move(members)), ...);
    return std::make_unique<Config::Mixed>(std::move(list));
}

// Builds the candidates in order of priority: ReScheduleStandards adds each accepted time to those
// that later contexts are checked against. Moving an entry can therefore change which moments are
// chosen, and the index notes beside the rows must move with it.
Config::StandardContextList BuildStandardContexts() {
    constexpr DayOfWeek SAT = DayOfWeek::SATURDAY;
    constexpr DayOfWeek SUN = DayOfWeek::SUNDAY;
    constexpr DayOfWeek FRI = DayOfWeek::FRIDAY;
    Config::StandardContextList t;
    t.push_back(D(1, 21));                                                          // 0
    t.push_back(W(0, SAT, 21));                                                     // 1
    // The learned hot spot comes first; a player without enough sessions falls through to a
    // reminder in 6, 4 or 2 hours, whichever passes first.
    t.push_back(Mix(U(0), R(6), R(4), R(2)));                                       // 2
    t.push_back(D(2, 21));                                                          // 3
    t.push_back(W(0, SUN, 14));                                                     // 4
    t.push_back(Mix(D(0, 21), R(6), R(4), R(2)));                                   // 5
    t.push_back(Mix(U(1), D(1, 14)));                                               // 6
    t.push_back(Mix(D(0, 14), R(6), R(4), R(2), R(1)));                             // 7
    t.push_back(Mix(U(2), D(2, 14)));                                               // 8
    t.push_back(W(0, SUN, 21));                                                     // 9
    t.push_back(D(3, 21));                                                          // 10
    t.push_back(D(5, 21));                                                          // 11
    t.push_back(Mix(R(6), R(4), R(2), R(1)));                                       // 12
    t.push_back(W(0, SAT, 14));                                                     // 13
    t.push_back(Mix(R(6), R(4), R(2), R(1)));                                       // 14
    t.push_back(Mix(U(3), D(3, 14)));                                               // 15
    t.push_back(Mix(U(5), D(5, 14)));                                               // 16
    for (const int32_t hour : {6, 4, 2, 1, 8, 10, 12, 3, 5}) t.push_back(R(hour));  // 17-25
    t.push_back(W(0, FRI, 21));                                                     // 26
    t.push_back(W(1, SAT, 21));                                                     // 27
    t.push_back(W(1, SUN, 21));                                                     // 28
    t.push_back(W(1, SAT, 14));                                                     // 29
    t.push_back(W(1, SUN, 14));                                                     // 30
    // One Saturday evening for each listed week reaches far ahead: week 24 adds 168 days to the
    // next Saturday.
    for (const int32_t week : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 22, 24})
        t.push_back(W(week, SAT, 21));  // 31-46
    return t;
}

}  // namespace

// Built once during static initialization. The list owns its contexts.
const Config::StandardContextList Config::STANDARD_CONTEXTS = BuildStandardContexts();
