#include "app/window_runner.h"

#include <SDL.h>

#include <memory>

#include "app/autoplay_runner.h"
#include "app/console_script.h"
#include "app/race_view.h"
#include "app/sample_scene.h"
#include "app/test_adverts.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/gamepad_rumble.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "framework/core/save/game_save_manager.h"

namespace Racer {

namespace {
// Close enough that the wall stands large in the race camera's view, ahead of the player.
constexpr float kNearWall = 30;
}  // namespace

int RunWindow(const WindowRunOptions& options) {
    Engine::World world(std::make_unique<Engine::RealClock>());
    Engine::LogConsole console;  // the window draws it; the game's console runs its lines
    console.SetOpen(options.openConsole);
    Engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    auto window = Engine::Window::Open(wo);
    if (!window) return 1;
    Engine::RenderSystem render(window->CreateRenderBackend());
    render.backend().WarmUp();
    world.AddSystem(&render);
    Engine::AudioSystem audio(Engine::AudioSystem::OpenDeviceOrNull());
    world.AddSystem(&audio);
    Engine::GamepadRumble rumble;
    Engine::Platform::SetHaptics(&rumble);
    world.AddSystem(&rumble);
    // Everything added above is taken back before it goes out of scope.
    auto release = [&] {
        Engine::Platform::SetHaptics(nullptr);
        world.RemoveSystem(&rumble);
        world.RemoveSystem(&audio);
        world.RemoveSystem(&render);
    };
    std::unique_ptr<RaceView> race;
    if (options.sampleScene) {
        BuildSampleScene(world);
    } else if (options.raceLevel > 0) {
        race = std::make_unique<RaceView>(options.raceLevel, options.dna);
    } else if (!options.scene.empty() && !Engine::SceneManager::LoadScene(options.scene)) {
        release();
        return 1;
    }
    if (options.adsTest && !UseTestAdverts(options.adsTestModes)) {
        release();
        return 1;
    }
    std::shared_ptr<const AutoplayTally> tally;
    if (options.autoplayLevels > 0) tally = AttachAutoplay(options.autoplayLevels);
    AttachConsoleScript(options.consoleLines, -1, options.quitAfterConsole);

    int ran = 0;
    bool shot = options.screenshot.empty();
    while (!world.quitRequested()) {
        window->PumpEvents(world);
        if (Engine::QuitSignals::Received()) world.RequestQuit();
        const bool moment = race && (race->PlayerNearWall(kNearWall) || race->Finished());
        const bool last = moment || (options.frames > 0 && ran + 1 >= options.frames);
        if (last && !shot) {
            render.RequestScreenshot(options.screenshot);
            shot = true;
        }
        world.RunFrame();
        ++ran;
        if (last) break;
        // A paused (minimised or unfocused) game need not spin at full speed.
        if (world.applicationPaused()) SDL_Delay(15);
    }
    // The game asked to quit (the bot's levels are done, the window closed): the screenshot is
    // of the frame it quit on, drawn once more.
    if (!shot) {
        render.RequestScreenshot(options.screenshot);
        world.RunFrame();
    }
    render.FinishScreenshots();  // the last frame's file is on disk before the exit
    Internal::GameSaveManager::FlushAtQuit();
    race.reset();
    const int exitCode = world.exitCode();
    release();
    if (!options.screenshot.empty() && !render.lastScreenshotSucceeded()) return 1;
    if (tally && !tally->Ok()) return 1;
    return exitCode;
}

}  // namespace Racer
