#pragma once
// Runs the world's routines: each starts at once up to its first wait and is resumed once that
// wait is over, in the pass after Update or in the one at the end of the frame. Their states
// are pooled, and the pool is filled for a busy race up front, so starting routines in a race
// (each gem taken starts one) allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace Engine {

class Component;

class RoutineScheduler {
  public:
    // Waits are measured on `time`, which must outlive the scheduler.
    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler() { Clear(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t activeCount() const;
    // Resumes the routines whose wait is over: those waiting for the end of the frame when
    // `endOfFrame`, every other kind in the pass after Update.
    void Run(bool endOfFrame);
    // Ends every routine at once, as the world goes.
    void Clear();

  private:
    void Resume(RoutineState* s);
    void Stop(RoutineState* s);
    static void DestroyFrame(RoutineState* s);
    bool IsReady(RoutineState& s, bool endOfFrame);
    void Compact();

    const TimeState& time_;
    std::vector<RoutineState*> routines_;
    std::vector<std::unique_ptr<RoutineState>> pool_;
    std::vector<RoutineState*> free_;
    uint32_t nextId_ = 1;
    uint32_t endOfFrameWaiters_ = 0;  // at least this many wait for the end of the frame
    bool ended_ = false;              // some routine finished or was stopped since compaction
};

}  // namespace Engine
