/*
 * Moves a component between enabled and disabled, and ties its routines and its slot in the frame
 * passes to its lifetime. Flags are kept apart from hooks: enabled_ is the wish, enableCalled_
 * records that OnEnable has gone out without a matching OnDisable. Frame passes, Start and
 * routines are all reached through the World.
 */
#include "engine/core/component.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Engine {

Component::~Component() {
    if (World* w = World::CurrentOrNull()) {
        // A routine must never resume into a component that is gone.
        w->StopRoutinesOf(this);
        if (updateIndex_ >= 0) w->UnregisterBehaviour(this);
    }
}

void Component::LogHookFailure(const char* hook) const noexcept {
    try {
        std::string what = "unknown exception";
        try {
            // Rethrows the exception being handled to learn its type, so this may only be called
            // from inside a catch block.
            throw;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Log::Exception(fmt::format("{} of '{}' failed: {}", hook,
                                   node_ ? node_->name() : std::string("?"), what));
    } catch (...) {
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy() && !destroyCalled_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive node, or before Awake, only the wish is recorded and no hook runs.
    if (!node_ || !node_->activeInHierarchy() || !awoken_ || destroyCalled_) return;
    World& world = World::Current();
    if (value && !enableCalled_) {
        // Set before the hook runs, so an OnEnable that disables its own component takes the other
        // branch and gets its OnDisable.
        enableCalled_ = true;
        world.RegisterBehaviour(this);
        if (!started_) world.QueueStart(this);
        InvokeHook("OnEnable", [this] { OnEnable(); });
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        world.UnregisterBehaviour(this);
        InvokeHook("OnDisable", [this] { OnDisable(); });
    }
}

void Component::NoteRoutineStarted() {
    startedRoutine_ = true;
    if (node_) node_->inertComponents_ = false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A disabled component may still start routines; only its node's state and destruction count.
    if (!node_ || !node_->activeInHierarchy() || destroyCalled_) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   node_ ? node_->name() : std::string("?"));
        return {};
    }
    return World::Current().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    World::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    World::Current().StopRoutinesOf(this);
}

}  // namespace Engine
