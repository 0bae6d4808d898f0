#pragma once
// A run of the world without a window: the virtual clock, one frame interval per step.
#include <string>
#include <vector>

#include "app/autoplay_runner.h"

namespace Racer {

inline constexpr const char* kStartupScene = "StartupScene";

struct HeadlessOptions {
    std::string scene;
    int frames = 0;        // 0: until something asks the application to quit
    int restartAfter = 0;  // start-up scene only: frames after Init to restart in place (0: never)
    int autoplayLevels = 0;  // the bot passes this many levels, then the run quits (0: no bot)
    bool adsTest = false;    // adverts from the test provider, set up with these modes
    std::vector<std::string> adsTestModes;
    std::vector<std::string> consoleLines;  // run once the game is up, a second apart
    bool consoleStdin = false;      // lines from standard input too; the run ends when it closes
    bool quitAfterConsole = false;  // the run ends once the console lines ran
    LevelObserver onLevel;          // hears of each race the bot finishes
    bool verbose = true;            // print the start-up timeline as it goes
};

struct HeadlessResult {
    bool loaded = false;
    int frames = 0;
    double gameSeconds = 0;
    double realSeconds = 0;
    size_t nodes = 0;
    size_t components = 0;
    bool quit = false;
    int exitCode = 0;        // non-zero when the game quit because it could not go on
    bool autoplayOk = true;  // no race of the bot got stuck and it did not give up
};

// Loads the scene into a fresh world and steps it; nothing thrown by the game escapes a frame.
// The start-up scene also prints its timeline as it goes, when verbose.
HeadlessResult RunHeadless(const HeadlessOptions& options);

// "ran 600 frames (10.00 s game time, 10.00 s real time) of scene 'Demo': 5 nodes, 9 components"
std::string Summary(const HeadlessOptions& options, const HeadlessResult& result);

}  // namespace Racer
