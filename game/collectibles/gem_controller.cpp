/*
 * Carries a gem from hand-out to return. Awake finds the two child nodes, OnStart shows the model
 * and hides the burst, and a touch by the player's vehicle leads to Collect, which counts the gem
 * and swaps the model for the burst. ReturnAfterEffect then waits out the burst and recycles the
 * node.
 */
#include "game/collectibles/gem_controller.h"

#include "engine/assets/reflection.h"
#include "engine/render/render.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "game/collectibles/player_pick_up.h"
#include "game/level/level_pool.h"

using namespace Engine;

void GemController::Awake() {
    model = node()->Find("Model");
    collectEffect = node()->Find("CollectEffect");
    if (model) model->SetActive(true);
    if (collectEffect) collectEffect->SetActive(false);
    // The burst first shows mid-race, on the pickup: its room is taken now, as the level loads.
    if (Node* effect = collectEffect.Get())
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->ReserveRoom();
}

void GemController::OnEnable() {
    destroyed = false;
}

void GemController::OnStart() {
    // A gem collected before comes back with its model showing and its burst put away.
    if (model) model->SetActive(true);
    if (collectEffect) collectEffect->SetActive(false);
}

void GemController::OnTriggerEnter(Collider& other) {
    if (destroyed || !IsPlayerVehicle(other)) return;
    Collect();
}

void GemController::Collect() {
    // Set first: the node stays active while the burst plays, and a second touch in that time must
    // not add another gem.
    destroyed = true;
    EventManager::Call(Events::Progression::AddGems(1));
    // Only the model is hidden; switching off the whole node would take the burst, its child, with
    // it.
    if (model) model->SetActive(false);
    if (Node* effect = collectEffect.Get()) {
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    }
    StartRoutine(ReturnAfterEffect());
}

Routine GemController::ReturnAfterEffect() {
    co_await Seconds(COLLECT_EFFECT_DURATION);
    if (LevelPool* pool = LevelPool::instance.Get())
        pool->Recycle(node());
    else
        node()->SetActive(false);
}

void RegisterGemControllerTypes() {
    Reflect::Component<GemController>("GemController").Base<ReusableObject>();
}
