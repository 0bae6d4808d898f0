#pragma once
// The rule book of local notifications, and the designer asset that tunes it: the fixed
// catalogue of standard moments (reminders after play, evening and weekend hot spots, hot
// spots learned from the player's own session times), the daily and weekly limits that grow
// with the player's level, the quiet night and the spacing between notifications, and the
// building of finished titles and texts from raw ones with placeholders and emoji.
// All times are local wall-clock times of the device.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/local_date_time.h"
#include "framework/core/config/app_config.h"

class NotificationConfig {
  public:
    using DateTime = Engine::LocalDateTime;
    using Duration = Engine::Ticks;

    // A notification day starts at midnight + DAY_OFFSET, that is at 23:00.
    static constexpr Duration DAY_OFFSET = std::chrono::hours(-1);
    // From the start of a notification day to 10:00 nothing is sent.
    static constexpr Duration NIGHT_DURATION = std::chrono::hours(11);
    static constexpr Duration NIGHT_DELAYED_DURATION = std::chrono::hours(1);
    static constexpr Duration NOTIF_MARGIN = std::chrono::minutes(59);
    static constexpr Duration START_MARGIN = std::chrono::minutes(30);
    // Emoji appended to a title: 1 or 2 (upper bound excluded); to a text: 1 to 3.
    static constexpr std::array<int32_t, 2> TITLE_EMOJI_COUNT_RANGE = {1, 3};
    static constexpr std::array<int32_t, 2> TEXT_EMOJI_COUNT_RANGE = {1, 4};
    // A hot spot fires uniformly within an hour either side of its nominal time.
    static constexpr Duration HOTSPOT_DURATION = std::chrono::hours(2);
    static constexpr Duration HOTSPOT_MARGIN = std::chrono::hours(2);
    static constexpr int32_t USER_HOTSPOT_BUCKET_SIZE = 3;
    static constexpr int32_t USER_HOTSPOT_MIN_BUCKET_COUNT_POSSIBLE = 2;

    enum class Feel : int32_t {
        ALL = 0,
        JOYFUL = 1,
        COOL = 2,
        ACHIEVEMENT = 3,
        PRIZE = 4,
        SAD = 5,
        COMPETITIVE = 6,
        HUNGRY = 7,
        FRUSTRATED = 8,
        SURPRISED = 9,
        NONE = 10,
    };
    enum class Expression : int32_t { NAME = 0, LEVEL = 1, NEIGHBORS = 2 };

    struct Limit {
        int32_t day = 0;   // notifications per notification day
        int32_t week = 0;  // per 7-day block
        bool operator==(const Limit&) const = default;
    };

    // A designer's notification text; its content id is `index` in decimal.
    struct StandardContent {
        std::string title;
        std::string text;
        Feel feel = Feel::NONE;
        int32_t index = 0;  // its position in standardContents, set at run time
    };

    // A finished content, placeholders filled and emoji appended.
    struct Content {
        std::string id;
        std::string title;
        std::string text;
        Engine::Color color;

        Content() = default;
        // Draws from the shared random generator.
        Content(std::string id, std::string_view rawTitle, std::string_view rawText, Feel feel);
    };

    // A finished moment.
    struct Context {
        std::string id;
        DateTime dateTime;
    };

    // What the rules read of the world at one moment.
    struct Situation {
        DateTime now;
        std::span<const DateTime> sessionStarts;  // for the learned hot spots
        Store store = Store::UNDEFINED;           // the Persian stores shift weekends
    };

    class StandardContext;
    class Reminder;
    class DailyHotSpot;
    class WeeklyHotSpot;
    class UserHotSpot;
    class Mixed;
    using StandardContextList = std::vector<std::unique_ptr<const StandardContext>>;

    static const std::array<Engine::Color, 10> NOTIF_COLOR_PALETTE;
    static const std::map<Feel, std::vector<std::string_view>> EMOJIS;
    static const std::map<Expression, std::vector<std::string_view>> ARGS;
    static const StandardContextList STANDARD_CONTEXTS;
    static constexpr std::array<Limit, 8> LIMIT_TABLE = {
        {{1, 5}, {2, 8}, {3, 12}, {4, 16}, {5, 16}, {5, 18}, {6, 20}, {6, 24}}};

    // Designer fields. No scheduling step reads the first two.
    bool enabled = true;
    bool requestAuthorizationOnAppLaunch = false;
    std::vector<int32_t> levelThresholds;  // ascending common level numbers
    std::vector<StandardContent> standardContents;

    static const StandardContextList& GetStandardContexts() { return STANDARD_CONTEXTS; }
    // standardContents with their indices set, in the order the seed shuffles them to.
    std::vector<StandardContent> GetStandardContents(int32_t contentSeed) const;
    // The limit tier (0 to 7): the thresholds the common level has reached. Without a level
    // it asks the "CommonLevel" query.
    int32_t GetLimitIndex() const;
    int32_t GetLimitIndex(int32_t commonLevel) const;
    Limit GetLimit() const { return LIMIT_TABLE[static_cast<size_t>(GetLimitIndex())]; }
    Limit GetLimit(int32_t commonLevel) const {
        return LIMIT_TABLE[static_cast<size_t>(GetLimitIndex(commonLevel))];
    }

    // The device's local date and time, from the platform's clock.
    static DateTime GetCurrentDateTime();
    // The latest 23:00 at or before t.
    static DateTime GetNotifDayStart(DateTime t);
    // Strictly between the start of t's notification day and 10:00.
    static bool IsInNight(DateTime t);
    // A moment in the night moves to a random one of the hour after it.
    static DateTime DelayOnNightTime(DateTime t);

    static bool AreLimitsViolated(const Situation& s, DateTime t, const Limit& limit,
                                  std::span<const DateTime> dateTimes);
    static bool ArePoliciesViolated(const Situation& s, DateTime t,
                                    std::span<const DateTime> dateTimes);
    // The day allowance of a time inside the current notification day: the day's limit scaled
    // by the waking hours left, rounded half to even.
    static int32_t GetDayAllowance(const Situation& s, DateTime t, const Limit& limit);
    static int32_t RoundHalfToEven(double value);

    // A random whole number of seconds in [0, span).
    static Duration RandomSeconds(Duration span);
    // Fills the placeholders of `raw` and appends `emojiCount` emoji of `feel`.
    static std::string Build(std::string_view raw, Feel feel, int32_t emojiCount);
    static std::string RandomEmoji(Feel feel);
    static std::optional<Feel> FeelNamed(std::string_view word);
    static std::optional<Expression> ExpressionNamed(std::string_view word);
    static std::string_view FeelName(Feel feel);
    // Every feel with its name in the designer files, in declaration order.
    static std::span<const std::pair<std::string_view, Feel>> FeelNames();
};
