#pragma once
// Work that waits, written as C++20 coroutines and resumed by the frame loop.
//
//   Routine FadeIn(float seconds) {
//       co_await RealSeconds(seconds);
//       co_await NextFrame();
//       co_await Until([this] { return ready; });
//       co_await OtherRoutine();   // runs to its end before this one goes on
//       co_await handle;           // a routine started elsewhere has ended
//   }
//
// Prefer member functions or free functions taking arguments by value: a lambda coroutine's
// captures die with the lambda object.
#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/routine_frames.h"

namespace Engine {

struct RoutineState;
class Component;

struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a pool (routine_frames.h).
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }
    };

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    handle_type release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it as a step of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
    void await_resume() const noexcept {}

  private:
    handle_type handle_;
};

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    EndOfFrame,
    ScaledTime,
    RealTime,
    Predicate,
    Routine
};

struct RoutineState {
    // What the frame loop reads for every routine every pass comes first.
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    bool running = false;  // being resumed right now
    bool stopped = false;
    bool finished = false;
    int64_t afterFrame = 0;               // resume only in a later frame than this
    const int64_t* frameCount = nullptr;  // the world's, so a wait needs no lookup
    uint32_t* endOfFrameWaiters = nullptr;
    double until = 0;
    uint32_t id = 0;
    Component* owner = nullptr;  // may be null for routines the world runs itself
    Routine::handle_type top;
    RoutineHandle awaited;
    std::function<bool()> predicate;
};

namespace detail {
inline void SetWait(RoutineState* state, WaitKind kind, double until = 0) {
    if (!state) return;
    state->wait = kind;
    state->afterFrame = *state->frameCount;
    state->until = until;
    if (kind == WaitKind::EndOfFrame) ++*state->endOfFrameWaiters;
}
}  // namespace detail

// co_await NextFrame(): resume in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        detail::SetWait(h.promise().state, WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};
// co_await EndOfFrame(): resume after this frame is rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        detail::SetWait(h.promise().state, WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};
// co_await Seconds(t): game time, follows the time scale.
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};
// co_await RealSeconds(t): real time, unaffected by the time scale.
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};
// co_await Until(pred): checked once per frame from the next frame on.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};

// co_await handle: resume, from the next frame on, once that routine has ended or was stopped.
struct RoutineEnded {
    RoutineHandle handle;
    bool await_ready() const noexcept;
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};
inline RoutineEnded operator co_await(RoutineHandle handle) {
    return {handle};
}

}  // namespace Engine
