#include "app/level_check.h"

#include <cstdio>
#include <string>

#include "engine/assets/assets.h"

namespace Racer {

bool LevelExists(int number) {
    const std::string path = "Levels/Level" + std::to_string(number);
    if (Engine::Resources::Load(path)) return true;
    std::fprintf(stderr, "No level %d: the asset folder %s has no loadable %s.json\n", number,
                 Engine::AssetFolder::root().string().c_str(), path.c_str());
    return false;
}

}  // namespace Racer
