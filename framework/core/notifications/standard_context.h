#pragma once
// The kinds of standard notification moment. Each proposes a time (or declines); the shared
// check passes it only within the limits and policies of NotificationConfig.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/core/notifications/notification_config.h"

class NotificationConfig::StandardContext {
  public:
    virtual ~StandardContext() = default;
    // A proposed time that passed the limits and policies, with its context id.
    virtual std::optional<Context> GetData(const Situation& s, const Limit& limit,
                                           std::span<const DateTime> dateTimes) const;
    virtual std::optional<DateTime> GetDateTime(const Situation& s) const = 0;
    virtual std::string GetContextId(const Situation& s) const = 0;
};

// `day` days and `hour` hours after now: Reminder_0d6h.
class NotificationConfig::Reminder final : public StandardContext {
  public:
    Reminder(int32_t day, int32_t hour) : day(day), hour(hour) {}
    std::optional<DateTime> GetDateTime(const Situation& s) const override;
    std::string GetContextId(const Situation& s) const override;
    int32_t day;
    int32_t hour;
};

// Around `hour` o'clock, `day` days after today: DailyHotSpot_d1h21.
class NotificationConfig::DailyHotSpot final : public StandardContext {
  public:
    DailyHotSpot(int32_t day, int32_t hour) : day(day), hour(hour) {}
    std::optional<DateTime> GetDateTime(const Situation& s) const override;
    std::string GetContextId(const Situation& s) const override;
    int32_t day;
    int32_t hour;
};

// Around `hour` o'clock on the next `dayOfWeek` (Sunday = 0), `week` weeks later:
// WeeklyHotSpot_w0h21Sat. The Persian stores move Saturday to Thursday, Sunday to Friday.
class NotificationConfig::WeeklyHotSpot final : public StandardContext {
  public:
    WeeklyHotSpot(int32_t week, Engine::DayOfWeek dayOfWeek, int32_t hour)
        : week(week), dayOfWeek(dayOfWeek), hour(hour) {}
    std::optional<DateTime> GetDateTime(const Situation& s) const override;
    std::string GetContextId(const Situation& s) const override;
    // The weekday the hot spot falls on in a build for `store`.
    Engine::DayOfWeek LocalizedDayOfWeek(Store store) const;
    int32_t week;
    Engine::DayOfWeek dayOfWeek;
    int32_t hour;
};

// Within the three hours of the day in which the player most often starts playing, `day`
// days after today: UserHotSpot_d0.
class NotificationConfig::UserHotSpot final : public StandardContext {
  public:
    explicit UserHotSpot(int32_t day) : day(day) {}
    std::optional<DateTime> GetDateTime(const Situation& s) const override;
    std::string GetContextId(const Situation& s) const override;
    int32_t day;
};

// The first member that yields; its own id names the moment.
class NotificationConfig::Mixed final : public StandardContext {
  public:
    explicit Mixed(std::vector<std::unique_ptr<const StandardContext>> contexts)
        : contexts(std::move(contexts)) {}
    std::optional<Context> GetData(const Situation& s, const Limit& limit,
                                   std::span<const DateTime> dateTimes) const override;
    // A group proposes nothing of its own; its members do.
    std::optional<DateTime> GetDateTime(const Situation&) const override { return std::nullopt; }
    std::string GetContextId(const Situation&) const override { return {}; }
    std::vector<std::unique_ptr<const StandardContext>> contexts;
};
