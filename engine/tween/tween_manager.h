#pragma once
// The tween system: pools of tweens and sequences, advanced once a frame after Update by the
// world's scaled frame time (or its unscaled one, for real-time tweens). Everything lives in
// preallocated slots, so a frame of running tweens allocates nothing.
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/slot_pool.h"
#include "engine/tween/tween_slots.h"

namespace Engine {

class Node;

class TweenManager final : public System {
  public:
    static constexpr size_t DEFAULT_TWEEN_CAPACITY = 400;
    static constexpr size_t DEFAULT_SEQUENCE_CAPACITY = 150;

    TweenManager();
    ~TweenManager() override;

    // The current world's manager, made on first use.
    static TweenManager& Current();
    // The same, or null when no world exists (handles outliving their world do nothing).
    static TweenManager* CurrentOrNull();

    void Update() override;
    void Advance(float scaledDeltaTime, float unscaledDeltaTime);

    void SetCapacity(size_t tweens, size_t sequences);
    size_t tweenCapacity() const { return tweens_.capacity(); }
    size_t sequenceCapacity() const { return sequences_.capacity(); }
    size_t liveTweenCount() const { return tweens_.live(); }
    size_t liveSequenceCount() const { return sequences_.live(); }

    // Building blocks of the handles and the Tweens functions.
    TweenId CreateNodeTween(Node* node, TweenProperty property, int axis, const Vector4& end,
                            float duration);
    TweenId CreateCustomTween(const Vector4& end, float duration, std::function<Vector4()> get,
                              std::function<void(const Vector4&)> set);
    TweenId CreateValueTween(const Vector4& from, const Vector4& to, float duration,
                             std::function<void(const Vector4&)> set);
    TweenId CreateSequence();
    TweenSlot* GetTween(TweenId id) { return tweens_.Get(id); }
    SequenceSlot* GetSequence(TweenId id) { return sequences_.Get(id); }
    PlayableSlot* Get(TweenId id, bool sequence) {
        return sequence ? static_cast<PlayableSlot*>(sequences_.Get(id)) : tweens_.Get(id);
    }

    void Kill(TweenId id, bool sequence, bool complete);
    void Restart(TweenId id, bool sequence);

    enum class Placement { Append, Join, Insert, Prepend };
    void AddTween(TweenId sequence, TweenId tween, Placement placement, float at = 0);
    void AddCallback(TweenId sequence, float at, std::function<void()> callback);
    void AddInterval(TweenId sequence, float seconds, bool prepend);

    // Top-level tweens and sequences aimed at the target.
    int KillTarget(const Object* target, bool complete);
    int CountTarget(const Object* target);

  private:
    void AdvanceTween(TweenId id, float dt);
    void AdvanceSequence(TweenId id, float dt);
    bool RenderPass(TweenId id, float to);
    void RenderNested(TweenSlot& t, float local);
    void Rewind(SequenceSlot& s);
    void CompleteTween(TweenId id);
    void CompleteSequence(TweenId id);
    void ReleaseTween(TweenId id);
    void ReleaseSequence(TweenId id);
    void Finish(PlayableSlot& slot, TweenId id, bool sequence);
    SequenceSlot* Editable(TweenId sequence);
    void InsertChild(SequenceSlot& s, SequenceSlot::Child child);
    void Compact(std::vector<TweenId>& order, bool sequences);

    SlotPool<TweenSlot> tweens_;
    SlotPool<SequenceSlot> sequences_;
    std::vector<TweenId> tweenOrder_;     // top-level tweens in creation order
    std::vector<TweenId> sequenceOrder_;  // sequences in creation order
    bool orderDirty_ = false;             // something left the lists above since the last sweep
    // Above 0 while setters and callbacks may run: slots freed meanwhile keep their contents
    // until the outermost call returns.
    int busy_ = 0;
    class BusyScope;
};

}  // namespace Engine
