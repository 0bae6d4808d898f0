#pragma once
// Hands the game to the autoplay bot and prints its table: one line per finished level.

namespace Racer {

// Adds the bot to the persistent scene; it plays `levels` levels, then asks the world to quit.
void AttachAutoplay(int levels);

}  // namespace Racer
