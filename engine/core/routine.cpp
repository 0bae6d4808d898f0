/*
 * Runs nested coroutines as one routine with a shared RoutineState. Awaiting a child makes it the
 * state's leaf, and its end hands the leaf back to the parent. The timed, predicate and routine
 * waits record in that state what the routine is waiting for.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    promise_type& p = h.promise();
    RoutineState* state = p.state;
    // After an exception stopped is set, so the awaiting parents are not resumed and the routine
    // is marked finished instead.
    if (p.continuation && state && !state->stopped) {
        state->leaf = p.continuation;
        return p.continuation;
    }
    if (state) state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const Component* owner = state ? state->owner : nullptr;
    const std::string where = owner && owner->node() ? " on '" + owner->node()->name() + "'" : "";
    try {
        // Rethrows the exception in flight so the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(fmt::format("Routine failed{}: {}", where, e.what()));
    } catch (...) {
        Log::Exception(fmt::format("Routine failed{} with an unknown exception", where));
    }
    // An exception ends the whole routine, not just the step that threw.
    if (state) state->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(handle_type parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = handle_;
    // Returning the child's handle starts it at once, in place of the suspended parent.
    return handle_;
}

void Seconds::await_suspend(Routine::handle_type h) const {
    // Stores a deadline, not a duration: 2 seconds awaited at time 10 gives 12.
    detail::SetWait(h.promise().state, WaitKind::ScaledTime,
                    World::Current().time().time + seconds);
}

void RealSeconds::await_suspend(Routine::handle_type h) const {
    detail::SetWait(h.promise().state, WaitKind::RealTime,
                    World::Current().time().realtimeSinceStartup + seconds);
}

void Until::await_suspend(Routine::handle_type h) {
    RoutineState* state = h.promise().state;
    detail::SetWait(state, WaitKind::Predicate);
    if (state) state->predicate = std::move(predicate);
}

bool RoutineEnded::await_ready() const noexcept {
    // If the awaited routine is no longer running, the caller goes on without suspending.
    return !World::Current().IsRunning(handle);
}

void RoutineEnded::await_suspend(Routine::handle_type h) const {
    RoutineState* state = h.promise().state;
    detail::SetWait(state, WaitKind::Routine);
    if (state) state->awaited = handle;
}

}  // namespace Engine
