#pragma once
// The game's own clock: frame times capped at 1/15 s, so a hitch or a return from the
// background never moves game logic further than that, and a count of how many target-rate
// frames the last frame stood for, for logic written per frame.
//
// One GameTime component drives the sums every frame; its clock starts when it is created.
#include <cstdint>

#include "engine/core/component.h"

class GameTime final : public Engine::Component {
  public:
    static constexpr float MAX_DELTA_TIME = 0.0666667f;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float RealTimeSinceStart() { return realTime; }
    static float TimeSinceStart() { return time; }
    static float UnscaledTimeSinceStart() { return unscaledTime; }
    static int32_t FrameEquivalence();
    static int32_t UnscaledFrameEquivalence();

    void Awake() override;
    void Update() override;

  private:
    static void UpdateFrameEquivalence();

    static inline float realTime = 0;
    static inline float time = 0;
    static inline float unscaledTime = 0;
    static inline float equivalenceTimer = 0;
    static inline float unscaledEquivalenceTimer = 0;
    static inline int64_t lastFrameEquivalenceUpdateFrameNumber = -1;
    static inline int32_t frameEquivalence = 1;
    static inline int32_t unscaledFrameEquivalence = 1;
};
