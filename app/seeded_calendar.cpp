/*
 * Stands in for the platform's local clock with one that begins at a fixed instant and advances
 * with the world's time, leaving zone conversions to the fixed start clock. The platform holds a
 * raw pointer to it, cleared on destruction.
 */
#include "app/seeded_calendar.h"

#include "engine/core/world.h"
#include "engine/platform/platform_services.h"

namespace Racer {

SeededCalendar::SeededCalendar()
    : start_(Engine::LocalDateTime::FromCivil(START_YEAR, START_MONTH, START_DAY, START_HOUR)) {
    Engine::Platform::SetLocalClock(this);
}

SeededCalendar::~SeededCalendar() {
    Engine::Platform::SetLocalClock(nullptr);
}

Engine::UtcTime SeededCalendar::UtcNow() const {
    // Before the world exists the run has not started.
    Engine::World* world = Engine::World::CurrentOrNull();
    const double seconds = world ? world->time().realtimeSinceStartup : 0.0;
    // Ninety seconds into the run this gives the start instant plus 90 seconds, with fractions
    // kept down to one tick.
    return start_.UtcNow() +
           std::chrono::duration_cast<Engine::Ticks>(std::chrono::duration<double>(seconds));
}

Engine::LocalDateTime SeededCalendar::ToLocal(Engine::UtcTime utc) const {
    return start_.ToLocal(utc);
}

Engine::UtcTime SeededCalendar::ToUtc(Engine::LocalDateTime local) const {
    return start_.ToUtc(local);
}

}  // namespace Racer
