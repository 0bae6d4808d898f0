#pragma once
// The calendar of a run with a fixed seed: it starts at the same instant every time and moves
// with the game's own clock (the virtual one in a headless run). Notification plans draw from
// the shared random generator as many times as the time of day calls for, so on the real
// calendar two runs with one seed part ways depending on when they were started.
#include "engine/platform/local_clock.h"

namespace Racer {

class SeededCalendar final : public Engine::LocalClock {
  public:
    // A Monday at noon, UTC.
    static constexpr int START_YEAR = 2026, START_MONTH = 1, START_DAY = 5, START_HOUR = 12;

    // Installed as the platform's clock for as long as it lives.
    SeededCalendar();
    ~SeededCalendar() override;
    SeededCalendar(const SeededCalendar&) = delete;
    SeededCalendar& operator=(const SeededCalendar&) = delete;

    Engine::UtcTime UtcNow() const override;
    Engine::LocalDateTime ToLocal(Engine::UtcTime utc) const override;
    Engine::UtcTime ToUtc(Engine::LocalDateTime local) const override;

  private:
    Engine::FakeLocalClock start_;  // the first instant, and the zone (UTC)
};

}  // namespace Racer
