#include "game/walls/wall_destroyer.h"

#include "engine/assets/reflection.h"

namespace {
const auto wallDestroyerType = Engine::Reflect::Component<WallDestroyer>("WallDestroyer")
                                   .Field("damage", &WallDestroyer::damage);
}
