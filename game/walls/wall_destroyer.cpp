/*
 * Registers the damage value that Wall::OnTriggerEnter reads on contact.
 */
#include "game/walls/wall_destroyer.h"

#include "engine/assets/reflection.h"

void RegisterWallDestroyerTypes() {
    Engine::Reflect::Component<WallDestroyer>("WallDestroyer")
        .Field("damage", &WallDestroyer::damage);
}
