#pragma once
// The game's own clock: frame times capped at 1/15 s, so a hitch or a return from the
// background never moves game logic further than that, and a count of how many target-rate
// frames the last frame stood for, for logic written per frame.
//
// One GameTime component drives the sums every frame; its clock starts when it is created. The
// sums belong to the world, so a new world starts at zero.
#include <cstdint>

#include "engine/core/component.h"

class GameTime final : public Engine::Component {
  public:
    static constexpr float MAX_DELTA_TIME = 0.0666667f;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float RealTimeSinceStart();
    static float TimeSinceStart();
    static float UnscaledTimeSinceStart();
    static int32_t FrameEquivalence();
    static int32_t UnscaledFrameEquivalence();

    void Awake() override;
    void Update() override;

  private:
    struct Clock;
    static Clock& TheClock();
    static void UpdateFrameEquivalence(Clock& clock);
};
