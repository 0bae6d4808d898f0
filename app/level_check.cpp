/*
 * Tries to load a level's template so that a caller can stop before racing without it; number 20
 * gives the path Levels/Level20, to which the message adds .json.
 */
#include "app/level_check.h"

#include <cstdio>
#include <string>

#include "engine/assets/assets.h"

namespace Racer {

bool LevelExists(int number) {
    const std::string path = "Levels/Level" + std::to_string(number);
    if (Engine::Resources::Load(path)) return true;
    std::fprintf(stderr,
                 "Level %d could not be loaded; the game cannot go on (no loadable %s.json in "
                 "%s)\n",
                 number, path.c_str(), Engine::AssetFolder::root().string().c_str());
    return false;
}

}  // namespace Racer
