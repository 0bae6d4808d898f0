#pragma once
// Hands the game to the autoplay bot and prints its table: one line per finished level.
#include <functional>

#include "game/autoplay/autoplay.h"

namespace Racer {

using LevelObserver = std::function<void(const Autoplay::LevelResult&)>;

// Adds the bot to the persistent scene; it plays `levels` levels, then asks the world to quit.
// The observer, when given, hears of each level after it is printed.
// When it stops on a menu it cannot leave, it says so, sets AutoplayStuck and asks to quit.
void AttachAutoplay(int levels, LevelObserver observer = {});
bool& AutoplayStuck();

}  // namespace Racer
