/*
 * Answers every call from the current world's TimeState, looked up anew each time, so the same
 * call can read another world once the current one changes. A world must exist, since
 * World::Current() aborts without one. Inside a fixed step, deltaTime() and time() switch together
 * to the fixed values, so code shared by both kinds of update needs no check.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/world.h"

namespace Engine {

static TimeState& T() {
    return World::Current().time();
}

float Time::deltaTime() {
    return T().inFixedTimeStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
double Time::time() {
    return T().inFixedTimeStep ? T().fixedTime : T().time;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
double Time::fixedTime() {
    return T().fixedTime;
}
double Time::realtimeSinceStartup() {
    return T().realtimeSinceStartup;
}
float Time::timeScale() {
    return T().timeScale;
}
// Negative, NaN and infinite scales would make game time run backwards or stop meaning anything.
void Time::SetTimeScale(float scale) {
    // A rejected scale becomes 0; the previous one is not kept.
    T().timeScale = std::isfinite(scale) && scale > 0 ? scale : 0;
}
int64_t Time::frameCount() {
    return T().frameCount;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float s) {
    T().maximumDeltaTime = s;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}
int Time::vSyncCount() {
    return T().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    T().vSyncCount = count;
}
bool Time::inFixedTimeStep() {
    return T().inFixedTimeStep;
}

}  // namespace Engine
