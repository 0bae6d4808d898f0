/*
 * Animates ground materials through their main texture offset: one class adds to it every frame,
 * the other hands it to an endless tween in Awake.
 */
#include "game/vehicle/ground_textures.h"

#include "engine/assets/reflection.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"

using namespace Engine;

void Treadmill::Awake() {
    if (auto* renderer = GetComponent<MeshRenderer>()) material = renderer->material();
}

// Scaling by frame time keeps the pace even: a 0.02 s frame moves the offset by -0.04.
void Treadmill::Update() {
    // The material belongs to this node's renderer, which dies with the node.
    if (material) material->mainTextureOffset += Vector2(0, -SPEED * Time::deltaTime());
}

void Sea::Awake() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;
    seaMaterial = renderer->material();
    Material* m = seaMaterial;
    // The sway is relative to the offset set beforehand: from (0, 0) it reaches (0.5, 0.5) in 3 s,
    // then returns.
    const Vector2 start = m->mainTextureOffset;
    Tweens::To([m] { return m->mainTextureOffset; },
               [m](const Vector2& v) { m->mainTextureOffset = v; }, start + Vector2(0.5f, 0.5f),
               3.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(this);
}

void RegisterGroundTexturesTypes() {
    Reflect::Component<Treadmill>("Treadmill");
    Reflect::Component<Sea>("Sea");
}
