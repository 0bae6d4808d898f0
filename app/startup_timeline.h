#pragma once
// Boots the start-up scene and prints what start-up and restarts did, frame by frame: the
// loading queue, the game scene behind the overlay, PreInit and Init, and on request an
// in-place restart some frames after the game scene started.
#include <cstdint>
#include <string>

class StartupTimeline {
  public:
    // restartAfterFrames: frames after the first Init to ask for a restart (0: never).
    // Quiet, it only drives the restart; verbose, it prints each step of the start-up.
    StartupTimeline(int restartAfterFrames, bool verbose);
    ~StartupTimeline();

    // Loads "StartupScene"; false (logged) when it cannot be read.
    bool Boot();
    // Call after every frame.
    void AfterFrame();

  private:
    void Print(const std::string& what) const;

    int restartAfterFrames_;
    bool verbose_;
    int64_t initFrame_ = -1;
    bool restartRequested_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool sceneReady_ = false;
    float alpha_ = 1;
    int events_ = 0;  // a token owner for the bus listeners
};
