#include "framework/core/time/game_time.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/time.h"

namespace {

// Until start-up sets a target frame rate the engine reports none; logic assumes 60.
float TargetFrameTime() {
    const int rate = Engine::Time::targetFrameRate();
    return 1.0f / static_cast<float>(rate > 0 ? rate : 60);
}

// Whole target-rate frames in the timer (at least 1); the rest stays in the timer.
int32_t ConsumeFrames(float& timer, float deltaTime, float frameTime) {
    timer += deltaTime;
    const int32_t frames = std::max(1, static_cast<int32_t>(timer / frameTime));
    timer -= frameTime * static_cast<float>(frames);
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

void GameTime::Awake() {
    realTime = time = unscaledTime = 0;
    equivalenceTimer = unscaledEquivalenceTimer = 0;
    lastFrameEquivalenceUpdateFrameNumber = -1;
    frameEquivalence = unscaledFrameEquivalence = 1;
}

void GameTime::Update() {
    realTime += UnscaledDeltaTime();
    time += DeltaTime();
    unscaledTime += UnscaledDeltaTime();
}

int32_t GameTime::FrameEquivalence() {
    UpdateFrameEquivalence();
    return frameEquivalence;
}

int32_t GameTime::UnscaledFrameEquivalence() {
    UpdateFrameEquivalence();
    return unscaledFrameEquivalence;
}

void GameTime::UpdateFrameEquivalence() {
    const int64_t frame = Engine::Time::frameCount();
    if (frame == lastFrameEquivalenceUpdateFrameNumber) return;
    lastFrameEquivalenceUpdateFrameNumber = frame;
    const float f = TargetFrameTime();
    frameEquivalence = ConsumeFrames(equivalenceTimer, DeltaTime(), f);
    unscaledFrameEquivalence = ConsumeFrames(unscaledEquivalenceTimer, UnscaledDeltaTime(), f);
}

void RegisterGameTimeTypes() {
    Engine::Reflect::Component<GameTime>("GameTime");
}
