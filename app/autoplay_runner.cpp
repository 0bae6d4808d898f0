/*
 * Puts the bot on a node that survives scene loads and turns its callbacks into table rows and a
 * tally. The per-race callback counts, prints, then calls the observer; the two ending callbacks
 * record how the run ended and ask the world to quit. The callbacks and the caller share one
 * tally, so the caller reads the outcome once its frame loop is over.
 */
#include "app/autoplay_runner.h"

#include <cstdio>
#include <string>

#include "engine/core/core.h"
#include "game/autoplay/autoplay.h"

namespace Racer {

std::shared_ptr<const AutoplayTally> AttachAutoplay(int levels, LevelObserver observer) {
    auto tally = std::make_shared<AutoplayTally>();
    tally->wanted = levels;
    Engine::World& world = Engine::World::Current();
    Engine::Node* node = world.CreateNode("Autoplay");
    world.DontDestroyOnLoad(node);
    auto* bot = node->AddComponent<Autoplay>();
    bot->levelsToPlay = levels;
    std::printf("%-6s %-6s %-6s %-7s %-7s %-9s %6s %7s\n", "level", "kind", "dna", "result",
                "revives", "race time", "gems", "score");
    bot->onLevel = [observer = std::move(observer), tally](const Autoplay::LevelResult& r) {
        ++tally->races;
        tally->passed += r.won;
        tally->stuck += !r.finished;
        // Skipped is tested first, so such a level never shows as won or stuck, whatever its other
        // flags say.
        const char* result = r.skipped    ? "skipped"
                             : r.won      ? "won"
                             : r.finished ? "failed"
                                          : "stuck";
        std::printf("%-6d %-6s %-6s %-7s %-7d %7.2f s %6d %7d\n", r.level,
                    r.challenge ? "chall."
                    : r.bonus   ? "bonus"
                                : "common",
                    r.dna.empty() ? "Base" : r.dna.c_str(), result, r.revives, r.raceTime, r.gems,
                    r.score);
        // Flushed per row, so a piped table still grows race by race.
        std::fflush(stdout);
        if (observer) observer(r);
    };
    bot->onDone = [bot = Engine::Ref<Autoplay>(bot), tally] {
        // With 5 wanted and 4 passed the run counts as given up, and Ok() is false even if no race
        // got stuck.
        tally->gaveUp = tally->passed < tally->wanted;
        std::string screens;
        if (bot)
            for (const std::string& name : bot->tour().visited()) screens += " " + name;
        std::printf("screens visited:%s\n", screens.c_str());
        Engine::World::Current().RequestQuit();
    };
    bot->onStuck = [tally](const std::string& menu) {
        std::printf("stuck on menu %s\n", menu.c_str());
        tally->menuStuck = true;
        Engine::World::Current().RequestQuit();
    };
    return tally;
}

}  // namespace Racer
