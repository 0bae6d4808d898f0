// The game's executable: command line, then a window or a headless run of the frame loop.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/autoplay_runner.h"
#include "app/desktop_notifications.h"
#include "app/headless_run.h"
#include "app/level_check.h"
#include "app/seeded_calendar.h"
#include "app/test_trust.h"
#include "app/window_runner.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/engine_types.h"
#include "engine/platform/platform.h"
#include "framework/core/utils/d_random.h"
#include "framework/framework_types.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "game/editor/model_handler.h"
#include "game/game_types.h"

namespace {
// Upper bound for both --levels and --race. Their lower bound is 1, which leaves 0 free to mean no
// bot and no direct race.
constexpr int kMaxLevels = 1000000;
}

// Works in three stages: register the types and parse the command line, apply the process-wide
// settings, then hand over to a window or a headless run. The settings come before either run
// because the run loads scenes, levels and saves through them. Objects that install themselves for
// the run are locals here, so they last until main returns and are undone in reverse order. A
// setup step that fails returns 1 before any run starts.
int main(int argc, char** argv) {
    Engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameTypes();
    // Set before parsing as the fallback; --assets replaces it further down.
    Engine::AssetFolder::SetDefaultRoot(RACER_ASSET_DIR);
    CLI::App cli{"Parts Race: build a vehicle, race it to the finish"};
    std::string scene = Racer::kStartupScene;
    bool headless = false;
    int frames = 0;
    int restartAfter = 0;
    std::string dataDir;
    std::string assetDir;
    std::string screenshot;
    bool sampleScene = false;
    cli.add_option("scene", scene, "Start scene, a file under Scenes/ in the asset folder")
        ->capture_default_str();
    // The option pointers are kept because the needs and excludes rules below, and the later count
    // of --ads-test, refer to them.
    CLI::Option* headlessFlag =
        cli.add_flag("--headless", headless, "Run without a window, on the virtual clock");
    cli.add_option("--frames", frames, "Stop after this many frames (default: until quit)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--restart-after", restartAfter,
                   "Restart the game scene in place this many frames after it started (headless)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Folder for saves and settings (default: XDG data home)");
    cli.add_option("--assets", assetDir, "Asset folder (default: the one this build was made from)")
        ->check(CLI::ExistingDirectory);
    CLI::Option* screenshotOption = cli.add_option(
        "--screenshot", screenshot, "Window only: save the last frame to this PNG file");
    CLI::Option* sampleOption = cli.add_flag("--sample-scene", sampleScene,
                                             "Window only: show the renderer's sample scene");
    bool autoplay = false;
    int levels = 5;
    // Zero stands for unseeded, so passing --seed 0 acts the same as leaving the option out.
    int seed = 0;
    cli.add_flag("--autoplay", autoplay, "A bot plays the levels through the real buttons");
    cli.add_option("--levels", levels,
                   "How many levels the bot passes (won or skipped) before the run ends; it "
                   "prints a line per race")
        ->check(CLI::Range(1, kMaxLevels))
        ->capture_default_str();
    cli.add_option("--seed", seed,
                   "Seed of the game's random draws (default: from the clock); a seeded run's "
                   "calendar also starts at a fixed instant, Monday 5 January 2026 at noon UTC");
    int raceLevel = 0;
    std::string dna;
    CLI::Option* raceOption =
        cli.add_option("--race", raceLevel,
                       "Window only: race this level at once, without the menus, until the player "
                       "nears a wall or finishes (then the screenshot is taken)")
            ->check(CLI::Range(1, kMaxLevels));
    // Tied to --race: giving parts without a level to race is a parse error rather than being
    // ignored.
    cli.add_option("--dna", dna,
                   "The player's parts for --race, letters of BHORT (default: the bot's choice)")
        ->needs(raceOption)
        ->check([](const std::string& d) {
            // The length is tested first, so Candidates is only asked for sizes 0 to 5. The text
            // must then equal one entry of that size, so HB is refused when the list holds only
            // BH.
            const bool known =
                d.size() <= 5 &&
                std::ranges::count(ModelHandler::Candidates(static_cast<int>(d.size())), d) > 0;
            return known ? std::string()
                         : std::string("not a set of the letters BHORT in that order");
        });
    std::vector<std::string> adsTestModes;
    // The option may stand alone or take several modes, so whether test adverts are wanted is
    // later read from its count and not from the mode list.
    CLI::Option* adsTest =
        cli.add_option(
               "--ads-test", adsTestModes,
               "Adverts from the test provider; modes like rewarded-load=fail, banner=delay:2, "
               "rewarded-show=incomplete, interstitial-load=cancel")
            ->expected(0, -1);
    std::vector<std::string> consoleLines;
    cli.add_option("--console", consoleLines,
                   "A developer console line to run once the game is up, such as \"level 20\" or "
                   "\"ui ShowSettingsMenu\"; repeatable, run a second apart");
    bool quitAfterConsole = false;
    cli.add_flag("--quit-after-console", quitAfterConsole,
                 "End the run once the --console lines ran (and settled, a second after the "
                 "last); a window run takes its screenshot then");
    bool consoleStdin = false;
    CLI::Option* stdinFlag = cli.add_flag(
        "--console-stdin", consoleStdin,
        "Headless: also run developer console lines typed on standard input; the run ends "
        "once it closes and its last line ran");
    bool openConsole = false;
    CLI::Option* openConsoleFlag = cli.add_flag(
        "--open-console", openConsole,
        "Window only: open the developer console at once (the ` key opens and closes it)");
    std::string safeArea;
    // The check parses into a throwaway value just to reject bad text with a message; the insets
    // are parsed again and applied after the whole command line is accepted.
    cli.add_option("--safe-area", safeArea,
                   "Pixels a notch takes from the screen's edges: TOP, TOP,BOTTOM or "
                   "TOP,BOTTOM,LEFT,RIGHT")
        ->check([](const std::string& text) {
            Engine::SafeAreaInsets insets;
            return Engine::Screen::ParseSafeAreaInsets(text, insets)
                       ? std::string()
                       : std::string("not 1, 2 or 4 pixel counts separated by commas");
        });
    // Nothing of these would happen without a window: refuse them rather than run forever.
    stdinFlag->needs(headlessFlag);
    // Each of these is refused together with --headless at parse time, so the headless branch
    // never has to deal with them.
    for (CLI::Option* windowOnly : {screenshotOption, sampleOption, raceOption, openConsoleFlag})
        windowOnly->excludes(headlessFlag);
    bool verbose = false;
    cli.add_flag("--verbose", verbose,
                 "Headless: also print the start-up timeline, the info log and the run's "
                 "summary (an autoplay run prints only its table without it)");
    // The default means that no notification opened the game; the check allows ids from 0 up.
    int openNotification = Engine::LocalNotificationService::NO_NOTIFICATION;
    cli.add_option("--open-notification", openNotification,
                   "Start as if opened by tapping the local notification with this id")
        ->check(CLI::NonNegativeNumber);
    std::string marqueeEndpoint;
    cli.add_option("--marquee-endpoint", marqueeEndpoint,
                   "Ask for the cross-promotion catalogue at this https address (\"/configs\" "
                   "is added) instead of the configured one")
        ->check([](const std::string& url) {
            return Engine::IsHttpsUrl(url) ? std::string() : std::string("not an https address");
        });
    std::string testCa;
    cli.add_option("--test-ca", testCa,
                   "Tests only: also trust this PEM certificate, for loopback hosts only; "
                   "refused unless every address the game is set to reach is a loopback one")
        ->check(CLI::ExistingFile);
    // Returns from main on a bad command line and also for --help, so nothing below has taken
    // effect by then.
    CLI11_PARSE(cli, argc, argv);
    if (!safeArea.empty()) {
        Engine::SafeAreaInsets insets;
        // The result can be ignored because the option's check has already accepted this same
        // text.
        Engine::Screen::ParseSafeAreaInsets(safeArea, insets);
        Engine::Screen::SetSafeAreaInsets(insets);
    }
    // Installed ahead of the run; the headless loop polls for a received signal once per frame and
    // turns it into a quit request.
    Engine::QuitSignals::Install();
    // Replaces the shared generator before any scene loads, so draws made during start-up follow
    // the seed too.
    if (seed != 0) Utils::DRandom::R() = Utils::DRandom::Generator(seed);
    // Optional, so the platform clock is replaced only in a seeded run, yet held at this level so
    // that the replacement lasts for the whole run and not just the if.
    std::optional<Racer::SeededCalendar> calendar;
    if (seed != 0) calendar.emplace();
    // The level count has a default of 5, so it must not reach the run by itself: --levels 20
    // without --autoplay still gives 0, meaning no bot.
    const int autoplayLevels = autoplay ? levels : 0;

    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(dataDir);
    // Checked after --data-dir is applied, since that option can supply the missing folder. The
    // notification service below builds its file path from the same folder.
    if (Engine::Application::persistentDataPath().empty()) {
        std::fprintf(stderr, "No private folder for saves and settings: set --data-dir\n");
        return 1;
    }
    // Has to come before the level check and the scene load, which both read from this root.
    if (!assetDir.empty()) Engine::AssetFolder::SetRoot(assetDir);
    // The same address is passed to ConfiguredEndpoints below, so the --test-ca check takes the
    // override into account.
    MarqueeAdManager::catalogueEndpointOverride = marqueeEndpoint;
    // Declared outside the condition so that an installed certificate's holder lives until main
    // returns.
    Racer::TestTrust testTrust;
    if (!testCa.empty() &&
        !testTrust.Install(testCa, Racer::ConfiguredEndpoints(scene, marqueeEndpoint)))
        return 1;
    // The game races the asset folder's levels; a race without its level would never end.
    const bool game = !sampleScene && (raceLevel > 0 || scene == Racer::kStartupScene);
    // With --race 12 this looks for level 12; a normal start looks for level 1.
    if (game && !Racer::LevelExists(raceLevel > 0 ? raceLevel : 1)) return 1;
    // A headless run talks through its table (or summary); the log's chatter is for --verbose.
    if (headless && !verbose) Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    // Created once for both kinds of run, after the data path is settled. Being declared last of
    // the installed services, it is taken down before the test trust and the calendar.
    const Racer::DesktopNotifications notifications(openNotification);
    // The window run's value becomes the exit status directly. --restart-after and --verbose are
    // not passed on, as they only matter to a headless run.
    if (!headless) {
        return Racer::RunWindow({.frames = frames,
                                 .screenshot = screenshot,
                                 .sampleScene = sampleScene,
                                 .scene = scene,
                                 .autoplayLevels = autoplayLevels,
                                 .raceLevel = raceLevel,
                                 .dna = dna,
                                 .adsTest = adsTest->count() > 0,
                                 .adsTestModes = adsTestModes,
                                 .consoleLines = consoleLines,
                                 .quitAfterConsole = quitAfterConsole,
                                 .openConsole = openConsole});
    }
    // Designated initialisers must follow the order of the fields in HeadlessOptions, so a field
    // moved there has to move here as well.
    const Racer::HeadlessOptions run{.scene = scene,
                                     .frames = frames,
                                     .restartAfter = restartAfter,
                                     .autoplayLevels = autoplayLevels,
                                     .adsTest = adsTest->count() > 0,
                                     .adsTestModes = adsTestModes,
                                     .consoleLines = consoleLines,
                                     .consoleStdin = consoleStdin,
                                     .quitAfterConsole = quitAfterConsole,
                                     .onLevel = {},
                                     .verbose = verbose};
    const Racer::HeadlessResult result = Racer::RunHeadless(run);
    // A loaded autoplay run stays silent here, as its table has already said everything; a failed
    // load is reported even then.
    if (verbose || autoplayLevels == 0 || !result.loaded)
        std::printf("%s\n", Racer::Summary(run, result).c_str());
    // Failure to load or a failed bot run takes precedence: if the game quit with code 3 and a
    // race got stuck, the status is 1. Otherwise the game's own code is passed through.
    if (!result.loaded || !result.autoplayOk) return 1;
    return result.exitCode;
}
