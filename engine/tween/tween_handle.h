#pragma once
// Weak handles to running tweens and sequences. A handle whose tween finished or was killed
// (or that never named one) answers false to IsActive and ignores every call, so holders
// never need to check before stopping or configuring. Configure a tween before adding it to
// a sequence; a started sequence cannot change.
#include <algorithm>
#include <functional>

#include "engine/tween/slot_pool.h"
#include "engine/tween/tween_slots.h"

namespace Engine {

class PlayableHandle {
  public:
    // Alive: playing or paused, neither finished nor killed.
    bool IsActive() const { return slot() != nullptr; }
    bool IsPlaying() const;
    // Stops here; with complete, jumps to the end value and runs the completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Back to the start values and the beginning of the delay, playing.
    void Restart();
    // One loop, or all of them with the delay (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    TweenId id() const { return id_; }

  protected:
    PlayableHandle() = default;
    PlayableHandle(TweenId id, bool sequence) : id_(id), sequence_(sequence) {}
    PlayableSlot* slot() const;

    TweenId id_;
    bool sequence_ = false;
};

template <class Self>
class Playable : public PlayableHandle {
  public:
    Self& SetDelay(float seconds) {
        if (auto* s = slot()) s->delay = std::max(0.0f, seconds);
        return self();
    }
    // loops: how many times to play; -1 forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* s = slot()) {
            s->loops = loops < 0 ? -1 : std::max(loops, 1);
            s->loopType = type;
        }
        return self();
    }
    // Advance by unscaled time, untouched by the game's time scale.
    Self& SetRealTime(bool realTime = true) {
        if (auto* s = slot()) s->realTime = realTime;
        return self();
    }
    // The object it belongs to: killed and completed with it, dropped quietly once it is gone.
    Self& SetTarget(const Object* target) {
        if (auto* s = slot()) s->target = target ? target->handle() : Handle{};
        return self();
    }
    Self& OnComplete(std::function<void()> callback) {
        if (auto* s = slot()) s->onComplete = std::move(callback);
        return self();
    }
    // After every step that moved it.
    Self& OnUpdate(std::function<void()> callback) {
        if (auto* s = slot()) s->onUpdate = std::move(callback);
        return self();
    }

  protected:
    using PlayableHandle::PlayableHandle;
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public Playable<Tween> {
  public:
    Tween() = default;
    explicit Tween(TweenId id) : Playable(id, false) {}

    Tween& SetEase(Ease ease);
    // The curve maps 0..1 of the time to the share of the way; the tween keeps its own copy.
    Tween& SetEase(const AnimationCurve& curve);
    // The end value is an offset from wherever the tween starts.
    Tween& SetRelative(bool relative = true);

  private:
    TweenSlot* tween() const;
};

class Sequence : public Playable<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(TweenId id) : Playable(id, true) {}

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the start of the last thing added, running alongside it.
    Sequence& Join(const Tween& tween);
    // At this time from the start, whatever else runs then.
    Sequence& Insert(float at, const Tween& tween);
    // Before everything so far, which moves later by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);
};

}  // namespace Engine
