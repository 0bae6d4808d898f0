/*
 * Fires once per wall: AimAndFire notes each target in wallsShot before calling Fire, so repeated
 * sightings of the same wall cost no more shells.
 */
#include "game/walls/tank_barrel.h"

#include <algorithm>

#include "engine/render/render.h"
#include "game/walls/wall.h"

using namespace Engine;

void TankBarrel::AimAndFire(Wall* target) {
    if (!target) return;
    if (std::any_of(wallsShot.begin(), wallsShot.end(),
                    [&](const Ref<Wall>& w) { return w == target; }))
        return;
    wallsShot.emplace_back(target);
    Fire();
}

void TankBarrel::Fire() {
    auto* flash = GetComponentInChildren<ParticleSystem>();
    const Vector3 muzzle = flash ? flash->node()->position() : node()->position();
    if (flash) flash->Play();
    // The shell heads along world +Z whatever way the barrel points.
    Instantiate(projectileTemplate, muzzle, QuaternionLookRotation(kForward, kUp));
}

void RegisterTankBarrelTypes() {
    Reflect::Component<TankBarrel>("TankBarrel")
        .Field("projectileTemplate", &TankBarrel::projectileTemplate);
}
