/*
 * Loads a scene into its own world, steps it until a quit or the frame limit, and gathers the
 * figures for the exit status and summary. Optional parts join in order: the start-up timeline,
 * test adverts, the bot, then the console script. An early return leaves the result's loaded flag
 * false, which callers check before the other fields.
 */
#include "app/headless_run.h"

#include <fmt/format.h>
#include <unistd.h>

#include <memory>

#include "app/autoplay_runner.h"
#include "app/console_script.h"
#include "app/startup_timeline.h"
#include "app/test_adverts.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "framework/core/save/game_save_manager.h"

namespace Racer {

namespace {

// Adds to the running totals rather than resetting them, so one result can sum several trees; a
// node with two childless children adds 3.
void Count(const Engine::Node& node, HeadlessResult& out) {
    ++out.nodes;
    out.components += node.components().size();
    for (const auto& child : node.children()) Count(*child, out);
}

// A run without a window never hands links to the desktop; it logs them as they come, so a
// long run keeps none of them.
class LoggedLinks final : public Engine::UriOpener {
  protected:
    bool OpenAllowed(const std::string& uri) override {
        Engine::Log::Info("Link not opened in a headless run: {}", uri);
        return true;
    }
};

// Installed for the run's length, whichever way it ends.
struct HeadlessLinks {
    HeadlessLinks() { Engine::Platform::SetUriOpener(&opener); }
    ~HeadlessLinks() { Engine::Platform::SetUriOpener(nullptr); }
    LoggedLinks opener;
};

}  // namespace

HeadlessResult RunHeadless(const HeadlessOptions& options) {
    HeadlessResult result;
    // Declared before the world, so it is destroyed after it and the link opener stays installed
    // while the world is torn down. The timeline comes after the world and goes first.
    const HeadlessLinks links;
    Engine::World world;  // on the virtual clock
    std::unique_ptr<StartupTimeline> timeline;
    if (options.scene == kStartupScene) {
        timeline = std::make_unique<StartupTimeline>(options.restartAfter, options.verbose);
        if (!timeline->Boot()) return result;
    } else if (!Engine::SceneManager::LoadScene(options.scene)) {
        return result;
    }
    if (options.adsTest && !UseTestAdverts(options.adsTestModes)) return result;
    result.loaded = true;
    std::shared_ptr<const AutoplayTally> tally;
    if (options.autoplayLevels > 0) tally = AttachAutoplay(options.autoplayLevels, options.onLevel);
    AttachConsoleScript(options.consoleLines, options.consoleStdin ? STDIN_FILENO : -1,
                        options.quitAfterConsole);
    while (!world.quitRequested() && (options.frames == 0 || result.frames < options.frames)) {
        // A signal caught here still lets the step below finish and be counted; the loop condition
        // ends the run afterwards.
        if (Engine::QuitSignals::Received()) world.RequestQuit();
        // The game may change its target frame rate as it starts up; follow it.
        world.Step(static_cast<float>(world.frameInterval()));
        if (timeline) timeline->AfterFrame();
        ++result.frames;
    }
    // Also reached when the frame limit ended the loop, so pending saves are handled whichever way
    // the run stops.
    Internal::GameSaveManager::FlushAtQuit();
    result.quit = world.quitRequested();
    result.exitCode = world.exitCode();
    // Without a bot there is no tally, and the run counts as fine.
    result.autoplayOk = !tally || tally->Ok();
    result.gameSeconds = world.time().time;
    result.realSeconds = world.time().realtimeSinceStartup;
    // Both scenes are counted because the bot and the console script live in the persistent one.
    for (Engine::Scene* scene : {&world.activeScene(), &world.dontDestroyOnLoadScene()})
        for (const auto& root : scene->roots()) Count(*root, result);
    return result;
}

std::string Summary(const HeadlessOptions& options, const HeadlessResult& result) {
    if (!result.loaded) return fmt::format("scene '{}' could not be loaded", options.scene);
    return fmt::format(
        "ran {} frames ({:.2f} s game time, {:.2f} s real time) of scene '{}'{}: "
        "{} nodes, {} components",
        result.frames, result.gameSeconds, result.realSeconds, options.scene,
        result.quit ? " until quit" : "", result.nodes, result.components);
}

}  // namespace Racer
