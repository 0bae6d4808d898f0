/*
 * Pops a node in and out by scaling it between zero and the size recorded in Awake.
 */
#include "game/editor/tick.h"

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"

using namespace Engine;

namespace {
constexpr float kPopTime = 0.25f;
}  // namespace

void Tick::Awake() {
    // Must be read before the next line zeroes the scale, or Appear would grow to nothing.
    initialScale = node()->localScale();
    node()->SetLocalScale(Vector3(0));
}

void Tick::Appear() {
    Tweens::Scale(node(), initialScale, kPopTime).SetEase(Ease::OutBack);
}

void Tick::Disappear() {
    Tweens::Scale(node(), Vector3(0), kPopTime).SetEase(Ease::OutBack);
}

void RegisterTickTypes() {
    Reflect::Component<Tick>("Tick");
}
