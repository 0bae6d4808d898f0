#pragma once
// The game in a window: real clock, vsync, SDL input, OpenGL drawing.
#include <string>

namespace Racer {

struct WindowRunOptions {
    int frames = 0;          // 0 runs until the window closes
    std::string screenshot;  // saves the last frame here when set
    bool sampleScene = false;
    std::string scene;       // start scene, loaded unless the sample scene is shown
    int width = 576;
    int height = 1024;
    int autoplayLevels = 0;  // the bot plays this many levels when above 0
};

// Returns the process exit code: 0, or 1 when no window could be opened, the start scene did
// not load or the screenshot failed.
int RunWindow(const WindowRunOptions& options);

}  // namespace Racer
