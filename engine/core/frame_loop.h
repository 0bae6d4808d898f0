#pragma once
// One frame of the world, phase by phase: time and input, pending Starts, early systems (UI
// events), fixed steps (FixedUpdate, then physics), Update, systems' update (tweens), routines,
// LateUpdate, render, end-of-frame routines, and last the destroy queue.
//
// It keeps what the phases walk: the clock and the frame's time, the components taking part in
// the passes, the Starts still due and the systems.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace Engine {

class Component;
class DestroyQueue;
class RoutineScheduler;
class System;
class World;

class FrameLoop {
  public:
    explicit FrameLoop(std::unique_ptr<Clock> clock);

    void RunFrame(RoutineScheduler& routines, DestroyQueue& destroyQueue, World& world);
    // True while RunFrame runs.
    bool inFrame() const { return inFrame_; }
    double frameInterval() const;
    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    InputState& input() { return input_; }

    // The components in the per-frame passes, and those whose Start is due.
    void RegisterBehaviour(Component* c);
    void UnregisterBehaviour(Component* c);
    void CompactBehaviours();
    void QueueStart(Component* c);
    void SendApplicationPause(bool paused);

    // Systems take part in every frame until removed; the loop does not own them.
    void AddSystem(System* system);
    void RemoveSystem(System* system);
    void RemoveAllSystems() { systems_.clear(); }

  private:
    void AdvanceTime();
    void RunFixedSteps();
    void RunPendingStarts();
    // Calls a hook on every started, enabled component; exceptions are logged per component.
    template <class F>
    void ForEachBehaviour(const char* hook, F&& f);
    template <class F>
    void ForEachSystem(F&& f);

    std::unique_ptr<Clock> clock_;
    double startNow_ = 0;
    double lastNow_ = 0;
    double fixedAccumulator_ = 0;
    TimeState time_;
    InputState input_;
    std::vector<System*> systems_;
    std::vector<Component*> behaviours_;
    bool behavioursDirty_ = false;
    int behaviourPassDepth_ = 0;
    std::vector<Handle> pendingStart_;
    bool inFrame_ = false;
};

}  // namespace Engine
