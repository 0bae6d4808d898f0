#pragma once
// The device's clock and time zone: what time it is, and how an instant reads on the local
// wall clock. Calendar logic (notification days, sessions, retention) reads it instead of the
// system clock, so a test can stand at 22:30 on a Saturday. SystemLocalClock follows the
// system's clock and time zone (TZ); FakeLocalClock is set by hand and keeps a fixed offset.
#include <chrono>

#include "engine/platform/local_date_time.h"

namespace Engine {

using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    virtual UtcTime UtcNow() const = 0;
    virtual LocalDateTime ToLocal(UtcTime utc) const = 0;
    // A wall-clock time skipped or repeated by a clock change resolves as the system does.
    virtual UtcTime ToUtc(LocalDateTime local) const = 0;

    LocalDateTime Now() const { return ToLocal(UtcNow()); }

    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
};

class SystemLocalClock final : public LocalClock {
  public:
    UtcTime UtcNow() const override;
    LocalDateTime ToLocal(UtcTime utc) const override;
    UtcTime ToUtc(LocalDateTime local) const override;
};

class FakeLocalClock final : public LocalClock {
  public:
    // Stands at `now` in a zone `utcOffset` ahead of UTC.
    explicit FakeLocalClock(LocalDateTime now = LocalDateTime::FromCivil(2026, 1, 1),
                            std::chrono::minutes utcOffset = std::chrono::minutes(0));

    UtcTime UtcNow() const override { return utcNow_; }
    LocalDateTime ToLocal(UtcTime utc) const override;
    UtcTime ToUtc(LocalDateTime local) const override;

    void SetNow(LocalDateTime now) { utcNow_ = ToUtc(now); }
    void Advance(Ticks by) { utcNow_ += by; }
    // Keeps the instant: the local reading moves.
    void SetUtcOffset(std::chrono::minutes offset) { offset_ = offset; }

  private:
    UtcTime utcNow_;
    std::chrono::minutes offset_;
};

}  // namespace Engine
