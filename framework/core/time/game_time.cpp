/*
 * Keeps the game's capped clock and turns frame times into whole counts of target-rate frames. The
 * component's Update adds each frame to sums held in the world's state, and the static getters
 * read the same state, so callers need no reference to the component. The frame counts are worked
 * out on demand, once per frame, by the first caller that asks.
 */
#include "framework/core/time/game_time.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/time.h"
#include "framework/core/singleton/world_state.h"

// The sums, kept by the world.
struct GameTime::Clock {
    float realTime = 0;
    float time = 0;
    float unscaledTime = 0;
    float equivalenceTimer = 0;
    float unscaledEquivalenceTimer = 0;
    // Starts at a number no frame has, so the first request always computes.
    int64_t lastFrameEquivalenceUpdateFrameNumber = -1;
    int32_t frameEquivalence = 1;
    int32_t unscaledFrameEquivalence = 1;
};

namespace {

// Until start-up sets a target frame rate the engine reports none; logic assumes 60.
float TargetFrameTime() {
    const int rate = Engine::Time::targetFrameRate();
    return 1.0f / static_cast<float>(rate > 0 ? rate : 60);
}

// Whole target-rate frames in the timer (at least 1); the rest stays in the timer.
int32_t ConsumeFrames(float& timer, float deltaTime, float frameTime) {
    timer += deltaTime;
    // At 60 frames per second a delta of 0.04 s is 2.4 frames: it returns 2 and keeps about 0.0067
    // s. The next two such deltas give 2 and 3, so the fractions are not lost.
    const int32_t frames = std::max(1, static_cast<int32_t>(timer / frameTime));
    timer -= frameTime * static_cast<float>(frames);
    // A delta of 0.01 s still counts as one frame, which would leave the timer below zero;
    // clearing it keeps short frames from building up a debt against later ones.
    if (timer < 0) timer = 0;
    return frames;
}

}  // namespace

float GameTime::DeltaTime() {
    return std::min(Engine::Time::deltaTime(), MAX_DELTA_TIME);
}

float GameTime::UnscaledDeltaTime() {
    return std::min(Engine::Time::unscaledDeltaTime(), MAX_DELTA_TIME);
}

GameTime::Clock& GameTime::TheClock() {
    return Singleton::WorldState<Clock>();
}

float GameTime::RealTimeSinceStart() {
    return TheClock().realTime;
}

float GameTime::TimeSinceStart() {
    return TheClock().time;
}

float GameTime::UnscaledTimeSinceStart() {
    return TheClock().unscaledTime;
}

void GameTime::Awake() {
    TheClock() = Clock{};
}

void GameTime::Update() {
    Clock& clock = TheClock();
    // Real time is summed from capped deltas too, so a hitch of 2 s adds only about 0.067 s and
    // this clock falls behind the wall clock.
    clock.realTime += UnscaledDeltaTime();
    clock.time += DeltaTime();
    clock.unscaledTime += UnscaledDeltaTime();
}

int32_t GameTime::FrameEquivalence() {
    Clock& clock = TheClock();
    UpdateFrameEquivalence(clock);
    return clock.frameEquivalence;
}

int32_t GameTime::UnscaledFrameEquivalence() {
    Clock& clock = TheClock();
    UpdateFrameEquivalence(clock);
    return clock.unscaledFrameEquivalence;
}

void GameTime::UpdateFrameEquivalence(Clock& clock) {
    const int64_t frame = Engine::Time::frameCount();
    // The timers may take in a frame's delta only once, however many callers ask. Both counts are
    // refreshed together, so either getter can come first.
    if (frame == clock.lastFrameEquivalenceUpdateFrameNumber) return;
    clock.lastFrameEquivalenceUpdateFrameNumber = frame;
    const float f = TargetFrameTime();
    clock.frameEquivalence = ConsumeFrames(clock.equivalenceTimer, DeltaTime(), f);
    clock.unscaledFrameEquivalence =
        ConsumeFrames(clock.unscaledEquivalenceTimer, UnscaledDeltaTime(), f);
}

void RegisterGameTimeTypes() {
    Engine::Reflect::Component<GameTime>("GameTime");
}
