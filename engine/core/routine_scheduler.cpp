#include "engine/core/routine_scheduler.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace Engine {

namespace {
// Routines running at once that the lists hold without growing, and states made up front.
constexpr size_t kReservedRoutines = 256;
constexpr size_t kPresizedStates = 32;
}  // namespace

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {
    routines_.reserve(kReservedRoutines);
    pool_.reserve(kReservedRoutines);
    free_.reserve(kReservedRoutines);
    for (size_t i = 0; i < kPresizedStates; ++i) {
        pool_.push_back(std::make_unique<RoutineState>());
        free_.push_back(pool_.back().get());
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (routine.done()) return {};
    RoutineState* s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        pool_.push_back(std::make_unique<RoutineState>());
        s = pool_.back().get();
    }
    *s = RoutineState{};
    s->id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    s->owner = owner;
    if (owner) owner->NoteRoutineStarted();
    s->frameCount = &time_.frameCount;
    s->endOfFrameWaiters = &endOfFrameWaiters_;
    s->top = routine.release();
    s->top.promise().state = s;
    s->leaf = s->top;
    routines_.push_back(s);
    const RoutineHandle handle{s->id};
    // Runs at once up to its first wait, as an engine's coroutines do.
    Resume(s);
    return handle;
}

void RoutineScheduler::Resume(RoutineState* s) {
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->stopped || s->finished) {
        ended_ = true;
        // It was stopped while it ran (by itself or by a callback it made): its frame goes now.
        if (s->stopped) DestroyFrame(s);
    }
}

void RoutineScheduler::DestroyFrame(RoutineState* s) {
    // Destroying the outermost frame destroys the routines it awaits with it.
    if (s->top) s->top.destroy();
    s->top = {};
    s->leaf = {};
    s->predicate = nullptr;
}

void RoutineScheduler::Stop(RoutineState* s) {
    if (s->stopped || s->finished) return;
    s->stopped = true;
    ended_ = true;
    // A running frame cannot be destroyed under its own feet; it goes once it suspends.
    if (!s->running) DestroyFrame(s);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->id == handle.id) Stop(routines_[i]);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner || !owner->startedRoutine_) return;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == owner) Stop(routines_[i]);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (const RoutineState* s : routines_)
        if (s->id == handle.id) return !s->stopped && !s->finished;
    return false;
}

size_t RoutineScheduler::activeCount() const {
    size_t n = 0;
    for (const RoutineState* s : routines_) n += (!s->stopped && !s->finished);
    return n;
}

bool RoutineScheduler::IsReady(RoutineState& s, bool endOfFrame) {
    if (s.wait == WaitKind::EndOfFrame) return endOfFrame;
    // Every other wait is checked once per frame, after Update, from the next frame on.
    if (endOfFrame || time_.frameCount <= s.afterFrame) return false;
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledTime:
            return time_.time >= s.until;
        case WaitKind::RealTime:
            return time_.realtimeSinceStartup >= s.until;
        case WaitKind::Routine:
            return !IsRunning(s.awaited);
        case WaitKind::Predicate:
            try {
                return s.predicate && s.predicate();
            } catch (const std::exception& e) {
                Log::Exception(fmt::format("Routine condition failed: {}", e.what()));
            } catch (...) {
                Log::Exception("Routine condition failed with an unknown exception");
            }
            Stop(&s);
            return false;
        default:
            return false;
    }
}

void RoutineScheduler::Run(bool endOfFrame) {
    if (endOfFrame) {
        // Most frames nobody waits for the end of the frame: skip the walk then. Those resumed
        // now and waiting again count themselves anew.
        if (endOfFrameWaiters_ == 0) return;
        endOfFrameWaiters_ = 0;
    }
    // Routines started during the pass wait for the next one.
    const size_t count = routines_.size();
    const int64_t frame = time_.frameCount;
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = routines_[i];
        if (s->stopped || s->finished) continue;
        // The common wait first, without the general check.
        if (s->wait == WaitKind::NextFrame) {
            if (endOfFrame || frame <= s->afterFrame) continue;
        } else if (!IsReady(*s, endOfFrame)) {
            continue;
        }
        if (s->wait == WaitKind::Predicate) s->predicate = nullptr;
        s->wait = WaitKind::None;
        Resume(s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!ended_) return;
    ended_ = false;
    size_t out = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i];
        if (s->stopped || s->finished) {
            DestroyFrame(s);
            free_.push_back(s);
        } else {
            routines_[out++] = s;
        }
    }
    routines_.resize(out);
}

void RoutineScheduler::Clear() {
    for (RoutineState* s : routines_) DestroyFrame(s);
    routines_.clear();
}

}  // namespace Engine
