#pragma once
// Hands the game to the autoplay bot and prints its table: one line per race.
#include <functional>
#include <memory>

#include "game/autoplay/autoplay.h"

namespace Racer {

using LevelObserver = std::function<void(const Autoplay::LevelResult&)>;

// What the bot's run came to, for the exit status: a stuck race or a level the bot gave up on
// is a failed run.
struct AutoplayTally {
    int wanted = 0;  // levels to pass
    int races = 0, passed = 0, stuck = 0;
    bool gaveUp = false;     // the bot ended its run short of its levels
    bool menuStuck = false;  // it stopped on a menu it could not leave
    bool Ok() const { return stuck == 0 && !gaveUp && !menuStuck; }
};

// Adds the bot to the persistent scene; it passes `levels` levels, then asks the world to
// quit. The observer, when given, hears of each race after it is printed. When it stops on a
// menu it cannot leave, it says so and asks to quit.
std::shared_ptr<const AutoplayTally> AttachAutoplay(int levels, LevelObserver observer = {});

}  // namespace Racer
