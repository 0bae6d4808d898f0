// The game's executable: window or headless, and the frame loop driver.
#include <CLI/CLI.hpp>

#include "app/window_runner.h"
#include "engine/core/core.h"
#include "app/startup_timeline.h"
#include "engine/platform/platform.h"

int main(int argc, char** argv) {
    CLI::App cli{"Parts Race: build a vehicle, race it to the finish"};
    bool headless = false;
    int frames = 0;
    cli.add_flag("--headless", headless, "Run without a window on the virtual clock");
    cli.add_option("--frames", frames, "Stop after this many frames (0: until quit)");
    int restartAfter = 0;
    cli.add_option("--restart-after", restartAfter, "Restart the game scene in place this many frames after it started");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Folder for saves and settings (default: XDG data home)");
    std::string screenshot;
    bool sampleScene = false;
    cli.add_option("--screenshot", screenshot, "Save the last frame to this PNG file (window mode)");
    cli.add_flag("--sample-scene", sampleScene, "Show the renderer's sample scene instead of the game");
    CLI11_PARSE(cli, argc, argv);
    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(dataDir);

    if (!headless) return App::RunWindow({.frames = frames, .screenshot = screenshot, .sampleScene = sampleScene});

    Engine::World world;
    StartupTimeline timeline(restartAfter);
    if (!timeline.Boot()) return 1;
    int ran = 0;
    while (!world.quitRequested() && (frames == 0 || ran < frames)) {
        world.Step(1.0f / 60.0f);
        timeline.AfterFrame();
        ++ran;
        if (frames == 0 && ran >= 600) break;
    }
    std::printf("ran %d frames, %.2f s of game time\n", ran, world.time().time);
    return 0;
}
