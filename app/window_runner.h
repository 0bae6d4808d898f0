#pragma once
// The game in a window: real clock, vsync, SDL input, OpenGL drawing.
#include <string>
#include <vector>

namespace Racer {

struct WindowRunOptions {
    int frames = 0;          // 0 runs until the window closes
    std::string screenshot;  // saves the last frame here when set
    bool sampleScene = false;
    std::string scene;  // start scene, loaded unless the sample scene is shown
    int width = 576;
    int height = 1024;
    int autoplayLevels = 0;  // the bot passes this many levels when above 0
    // Above 0: this level is raced at once, without the menus, and the run ends (with the
    // screenshot, when asked for) as the player nears a wall or finishes.
    int raceLevel = 0;
    std::string dna;       // the player's parts for that race; empty: the bot's choice
    bool adsTest = false;  // adverts from the test provider, set up with these modes
    std::vector<std::string> adsTestModes;
    std::vector<std::string> consoleLines;  // run once the game is up, a second apart
    bool quitAfterConsole = false;          // the run ends once they ran
    bool openConsole = false;               // the developer console is open from the start
};

// Returns the process exit code: 0, or 1 when no window could be opened, the start scene did
// not load, the screenshot failed or the bot's run failed (a stuck race, a level given up).
int RunWindow(const WindowRunOptions& options);

}  // namespace Racer
