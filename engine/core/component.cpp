#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Engine {

Component::~Component() {
    if (updateIndex_ >= 0) {
        if (World* w = World::CurrentOrNull()) w->UnregisterBehaviour(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy() && !destroyCalled_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!node_ || !node_->activeInHierarchy() || !awoken_ || destroyCalled_) return;
    World& world = World::Current();
    if (value && !enableCalled_) {
        enableCalled_ = true;
        world.RegisterBehaviour(this);
        OnEnable();
        if (!started_) world.QueueStart(this);
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        world.UnregisterBehaviour(this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->activeInHierarchy() || destroyCalled_) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   node_ ? node_->name() : std::string("?"));
        return {};
    }
    return World::Current().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }

void Component::StopAllRoutines() { World::Current().StopRoutinesOf(this); }

}  // namespace Engine
