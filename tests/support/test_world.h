#pragma once
// A world on the virtual clock with a captured log and a temporary data folder (installed as
// the application's persistent data folder while the world lives), plus simulated taps, drags
// and keys. Tests step it frame by frame with an exact frame time.
#include <filesystem>
#include <string>

#include "engine/core/core.h"

namespace Test {

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class TestWorld {
  public:
    explicit TestWorld(float frameTime = 1.0f / 60.0f);

    Engine::World& world() { return world_; }
    Engine::LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return data_.folder.path(); }
    float frameTime() const { return frameTime_; }

    void Step(int frames = 1) { world_.StepFrames(frames, frameTime_); }
    void StepSeconds(double seconds) { world_.StepSeconds(seconds, frameTime_); }
    // Steps until pred holds or maxSeconds of frames ran; returns whether it held.
    template <class P>
    bool StepUntil(P pred, double maxSeconds = 10.0) {
        const int frames = static_cast<int>(maxSeconds / frameTime_);
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    // Input, in screen pixels from the bottom left; each takes effect on the next frame.
    void Tap(const Engine::Vector2& at);  // press, one frame, release
    void Drag(const Engine::Vector2& from, const Engine::Vector2& to, int frames = 10);
    void PointerDown(const Engine::Vector2& at) { world_.input().QueuePointerDown(at); }
    void PointerMove(const Engine::Vector2& at) { world_.input().QueuePointerMove(at); }
    void PointerUp(const Engine::Vector2& at) { world_.input().QueuePointerUp(at); }
    void PressKey(Engine::KeyCode key);  // down, one frame, up
    void KeyDown(Engine::KeyCode key) { world_.input().QueueKeyDown(key); }
    void KeyUp(Engine::KeyCode key) { world_.input().QueueKeyUp(key); }

  private:
    // The data folder is installed before the world is made and removed only after the world
    // is gone: its teardown still writes there (the analytics store's last records).
    struct DataDir {
        DataDir();
        ~DataDir();
        TempDir folder;
        std::filesystem::path previous;
    };

    Engine::LogCapture log_;
    DataDir data_;
    Engine::World world_;
    float frameTime_;
};

}  // namespace Test
