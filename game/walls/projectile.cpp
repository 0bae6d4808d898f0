/*
 * Moves a shell along its own forward until SelfDestruct stops it. That hides the mesh and turns
 * off the collider but keeps the node, so the burst can still play; the timer started in OnEnable
 * removes it.
 */
#include "game/walls/projectile.h"

#include "engine/assets/reflection.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

using namespace Engine;

void Projectile::OnEnable() {
    // Enabling the node again must not queue a second Destroy.
    if (scheduled_) return;
    scheduled_ = true;
    World::Current().Destroy(node(), KILL_TIME);
}

void Projectile::Update() {
    if (isDestroyed) return;
    node()->SetPosition(node()->position() + node()->forward() * (SPEED * Time::deltaTime()));
}

void Projectile::SelfDestruct() {
    isDestroyed = true;
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
    if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(false);
    if (auto* burst = GetComponentInChildren<ParticleSystem>()) burst->Play();
}

void RegisterProjectileTypes() {
    Reflect::Component<Projectile>("Projectile");
}
