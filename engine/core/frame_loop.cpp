/*
 * Runs one frame in a fixed order: time, input, pending Starts, fixed steps, Update, routines,
 * LateUpdate, rendering, routines again, then destruction. Components sit in a list of slots, each
 * knowing its own index, and leave by blanking the slot so that running passes keep their place.
 * Systems are called around the component passes in the order they were added.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/destroy_queue.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"

namespace Engine {

FrameLoop::FrameLoop(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    startNow_ = lastNow_ = clock_->Now();
    behaviours_.reserve(256);
}

template <class F>
void FrameLoop::ForEachBehaviour(const char* hook, F&& f) {
    // Components enabled during the pass are appended; they wait for their Start. Passes may
    // nest (a hook pausing the application), so the list is compacted by the outermost only.
    ++behaviourPassDepth_;
    // Indexed, with the size read each time, because a hook may register components and reallocate
    // the list. InvokeHook lets no exception out, so the depth count comes back down.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c && c->started_) c->InvokeHook(hook, [&] { f(c); });
    }
    --behaviourPassDepth_;
    CompactBehaviours();
}

template <class F>
void FrameLoop::ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        // Caught per system, so one failure does not keep the others from their turn.
        try {
            f(systems_[i]);
        } catch (const std::exception& e) {
            Log::Exception(fmt::format("Engine system failed: {}", e.what()));
        } catch (...) {
            Log::Exception("Engine system failed with an unknown exception");
        }
    }
}

void FrameLoop::RunFrame(RoutineScheduler& routines, DestroyQueue& destroyQueue, World& world) {
    inFrame_ = true;
    AdvanceTime();
    input_.BeginFrame();
    // Starts run here so that components enabled since the last frame get their FixedUpdate, and
    // again after the fixed steps for those enabled during them, ahead of their first Update.
    RunPendingStarts();
    ForEachSystem([](System* s) { s->EarlyUpdate(); });
    RunFixedSteps();
    RunPendingStarts();
    ForEachBehaviour("Update", [](Component* c) { c->Update(); });
    ForEachSystem([](System* s) { s->Update(); });
    routines.Run(false);
    ForEachBehaviour("LateUpdate", [](Component* c) { c->LateUpdate(); });
    ForEachSystem([](System* s) { s->LateUpdate(); });
    ForEachSystem([](System* s) { s->Render(); });
    routines.Run(true);
    ForEachSystem([](System* s) { s->EndOfFrame(); });
    // Last, so that objects destroyed during the frame stay valid through its passes; delays are
    // measured in scaled game time.
    destroyQueue.Process(time_.time, world);
    CompactBehaviours();
    inFrame_ = false;
}

void FrameLoop::AdvanceTime() {
    const double now = clock_->Now();
    // A clock that steps backwards counts as no time passed.
    const float unscaled = static_cast<float>(std::max(0.0, now - lastNow_));
    lastNow_ = now;
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaled;
    // Capped first, then scaled: with a maximum of 0.1 and a scale of 2, a 0.5 s hitch gives 0.2,
    // while the unscaled delta stays 0.5.
    time_.deltaTime = std::min(unscaled, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup = now - startNow_;
}

void FrameLoop::RunFixedSteps() {
    // However fast time runs, a frame catches up at most the maximum frame time in fixed steps,
    // so a large time scale cannot make one frame run thousands of them.
    fixedAccumulator_ += std::min(time_.deltaTime, time_.maximumDeltaTime);
    const double step = time_.fixedDeltaTime;
    // What is left carries over: 0.05 with a step of 0.02 runs two steps and keeps 0.01. The
    // tolerance lets a sum that rounding left just short of a step still run it, and a step of
    // zero must not loop forever.
    while (step > 0 && fixedAccumulator_ >= step - 1e-9) {
        fixedAccumulator_ -= step;
        time_.inFixedTimeStep = true;
        time_.fixedTime += step;
        const float dt = time_.fixedDeltaTime;
        ForEachSystem([dt](System* s) { s->BeforeFixedStep(dt); });
        ForEachBehaviour("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        ForEachSystem([dt](System* s) { s->AfterFixedStep(dt); });
        time_.inFixedTimeStep = false;
    }
}

double FrameLoop::frameInterval() const {
    // Vertical sync outranks the target rate: a count of 2 at 60 Hz gives 1/30 s. With the refresh
    // rate unknown, the target applies, then 60 frames per second.
    if (time_.vSyncCount > 0) {
        const int hz = Screen::currentRefreshRate();
        if (hz > 0) return time_.vSyncCount / static_cast<double>(hz);
    }
    if (time_.targetFrameRate > 0) return 1.0 / time_.targetFrameRate;
    return 1.0 / 60.0;
}

void FrameLoop::RegisterBehaviour(Component* c) {
    // A non-negative index doubles as the mark of being registered, so a second call adds nothing.
    if (c->updateIndex_ >= 0 || !c->inFramePasses_) return;
    c->updateIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(c);
}

void FrameLoop::UnregisterBehaviour(Component* c) {
    if (c->updateIndex_ < 0) return;
    // Blanked rather than erased, as erasing would shift the slots that a running pass and the
    // other components' indices refer to.
    behaviours_[static_cast<size_t>(c->updateIndex_)] = nullptr;
    c->updateIndex_ = -1;
    behavioursDirty_ = true;
}

void FrameLoop::CompactBehaviours() {
    if (!behavioursDirty_ || behaviourPassDepth_ > 0) return;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (Component* c = behaviours_[i]) {
            // Order is kept and indices follow the move: in A, null, B the last goes from slot 2
            // to 1.
            c->updateIndex_ = static_cast<int>(out);
            behaviours_[out++] = c;
        }
    }
    behaviours_.resize(out);
    behavioursDirty_ = false;
}

void FrameLoop::QueueStart(Component* c) {
    pendingStart_.push_back(c->handle());
}

void FrameLoop::RunPendingStarts() {
    // Starts may add components, which queue further Starts; those run in this call too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        auto* c = static_cast<Component*>(HandleTable::Resolve(pendingStart_[i]));
        // Components disabled before their Start are passed over, since enabling them queues them
        // again; started_ catches any queued twice.
        if (!c || c->started_ || !c->enableCalled_ || c->destroyCalled_) continue;
        // Set before the call, so a Start that throws is not retried and the component joins the
        // passes.
        c->started_ = true;
        c->InvokeHook("Start", [c] { c->Start(); });
    }
    pendingStart_.clear();
}

void FrameLoop::SendApplicationPause(bool paused) {
    ForEachBehaviour("OnApplicationPause",
                     [paused](Component* c) { c->OnApplicationPause(paused); });
}

void FrameLoop::AddSystem(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void FrameLoop::RemoveSystem(System* system) {
    std::erase(systems_, system);
}

}  // namespace Engine
