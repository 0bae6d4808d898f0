/*
 * Animates a key's model while it is handed out and gives the key back on pick-up. OnStart begins
 * two endless tweens from the resting pose, OnRecycle ends them and restores that pose, and
 * OnTriggerEnter reports the pick-up and recycles the key at once.
 */
#include "game/collectibles/key_controller.h"

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/collectibles/player_pick_up.h"
#include "game/level/level_pool.h"

using namespace Engine;

void KeyController::OnStart() {
    collected = false;
    // The resting pose is read once, before the first tween has moved the model; read later, it
    // could be a pose from mid-swing.
    if (!initialized) {
        initialized = true;
        model = node()->Find("Model");
        if (model) {
            initialModelPosition = model->localPosition();
            initialModelRotation = model->localRotation();
        }
    }
    Node* m = model.Get();
    if (!m) return;
    // Rises 0.25 above rest and comes back, two seconds each way.
    Tweens::LocalMoveY(m, initialModelPosition.y + Y_MOVEMENT / 2, MOVE_DURATION)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    // Turned back by half the angle first, so the swing is centred on rest: with z at 0 it runs
    // from -15 to 15 and back.
    Vector3 euler = m->localEulerAngles();
    euler.z -= ANGLE_CHANGE / 2;
    m->SetLocalEulerAngles(euler);
    Tweens::LocalRotate(m, Vector3(euler.x, euler.y, euler.z + ANGLE_CHANGE), ROTATE_DURATION)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

void KeyController::OnRecycle() {
    // The endless tweens would otherwise keep running on the idle key and, started again on
    // the next hand-out, fight the new ones; the model goes back to its resting pose.
    if (Node* m = model.Get()) {
        Tweens::Kill(m);
        m->SetLocalPosition(initialModelPosition);
        m->SetLocalRotation(initialModelRotation);
    }
}

void KeyController::OnTriggerEnter(Collider& other) {
    if (collected || !IsPlayerVehicle(other)) return;
    // Set before the event goes out, so another contact counts no second key.
    collected = true;
    EventManager::Call<Events::Game::KeyCollected>();
    if (LevelPool* pool = LevelPool::instance.Get())
        pool->Recycle(node());
    else
        node()->SetActive(false);
}

void RegisterKeyControllerTypes() {
    Reflect::Component<KeyController>("KeyController").Base<ReusableObject>();
}
