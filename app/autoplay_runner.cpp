#include "app/autoplay_runner.h"

#include <cstdio>
#include <string>

#include "engine/core/core.h"
#include "game/autoplay/autoplay.h"

namespace Racer {

bool& AutoplayStuck() {
    static bool stuck = false;
    return stuck;
}

void AttachAutoplay(int levels, LevelObserver observer) {
    Engine::World& world = Engine::World::Current();
    Engine::Node* node = world.CreateNode("Autoplay");
    world.DontDestroyOnLoad(node);
    auto* bot = node->AddComponent<Autoplay>();
    bot->levelsToPlay = levels;
    std::printf("%-6s %-6s %-6s %-7s %-7s %-9s %6s %7s\n", "level", "kind", "dna", "result",
                "revives", "race time", "gems", "score");
    bot->onLevel = [observer = std::move(observer)](const Autoplay::LevelResult& r) {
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
        std::fflush(stdout);
        if (observer) observer(r);
    };
    bot->onDone = [bot = Engine::Ref<Autoplay>(bot)] {
        std::string screens;
        if (bot)
            for (const std::string& name : bot->tour().visited()) screens += " " + name;
        std::printf("screens visited:%s\n", screens.c_str());
        Engine::World::Current().RequestQuit();
    };
    bot->onStuck = [](const std::string& menu) {
        std::printf("stuck on menu %s\n", menu.c_str());
        AutoplayStuck() = true;
        Engine::World::Current().RequestQuit();
    };
}

}  // namespace Racer
