#pragma once
// Frame time: scaled and unscaled, fixed steps, frame count, and the clock that drives them.
#include <chrono>
#include <cstdint>

namespace Engine {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds
};

class RealClock final : public Clock {
  public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// The clock of tests and headless runs: time moves only when told.
class VirtualClock final : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 1000.0;
};

struct TimeState {
    double time = 0;  // scaled, since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

// Static view of the current world's time, as components read it.
class Time {
  public:
    static float deltaTime();  // the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static bool inFixedTimeStep();
};

}  // namespace Engine
