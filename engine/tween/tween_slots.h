#pragma once
// The pooled records behind tween and sequence handles. Only the tween manager reads them.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/slot_pool.h"

namespace Engine {

enum class LoopType : uint8_t {
    Restart,  // every loop plays from the start
    Yoyo,     // every other loop plays backwards
};

// Timing and callbacks common to tweens and sequences.
struct PlayableSlot {
    uint32_t generation = 1;
    bool alive = false;

    float duration = 0;  // of one loop
    float delay = 0;     // before the first loop only
    int loops = 1;       // -1 plays forever
    LoopType loopType = LoopType::Restart;
    bool realTime = false;  // unscaled time: pausing or slowing the game does not touch it
    bool playing = true;
    bool started = false;  // reached the end of its delay at least once
    Handle target;         // killed and completed with it; dropped once it is gone

    float delayElapsed = 0;
    int loop = 0;           // loops completed
    float position = 0;     // inside the current loop
    uint32_t restarts = 0;  // tells a pass that a callback restarted what it was playing
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    bool endless() const { return loops < 0; }
    void ResetPlayable() {
        duration = delay = delayElapsed = position = 0;
        loops = 1;
        loop = 0;
        restarts = 0;
        loopType = LoopType::Restart;
        realTime = started = false;
        playing = true;
        target = {};
    }
    void ClearPlayable() {
        onComplete = nullptr;
        onUpdate = nullptr;
    }
};

// What a tween writes to: a node's transform, or a getter/setter pair.
enum class TweenProperty : uint8_t {
    Custom,
    Position,
    LocalPosition,
    LocalScale,
    LocalEuler,
    LocalRotation,
    Rotation
};

struct TweenSlot : PlayableSlot {
    TweenProperty property = TweenProperty::Custom;
    int8_t axis = -1;  // one component of a vector property, or -1 for all
    Ease ease = kDefaultEase;
    bool useCurve = false;
    bool relative = false;    // the end value is an offset from the start
    bool fixedStart = false;  // start given up front instead of read when the tween starts
    AnimationCurve curve;
    Handle node;
    uint32_t sequence = 0;  // 1 + index of the sequence that owns it, or 0

    // Values as four floats: x for a float, xy, xyz, rgba, or a quaternion's xyzw.
    Vector4 start{0}, end{0}, change{0};
    Quaternion startRotation{1, 0, 0, 0};
    std::function<Vector4()> get;
    std::function<void(const Vector4&)> set;

    void Reset() {
        ResetPlayable();
        property = TweenProperty::Custom;
        axis = -1;
        ease = kDefaultEase;
        useCurve = relative = fixedStart = false;
        node = {};
        sequence = 0;
        start = end = change = Vector4(0);
        startRotation = Quaternion(1, 0, 0, 0);
    }
    void Clear() {
        ClearPlayable();
        get = nullptr;
        set = nullptr;
    }
};

struct SequenceSlot : PlayableSlot {
    struct Child {
        TweenId tween;  // a tween, or none for a callback
        float at = 0;
        float length = 0;
        std::function<void()> callback;
    };
    std::vector<Child> children;  // keeps its room between uses
    float lastAddedAt = 0;        // where the last tween, interval or callback began (for Join)
    float renderedAt = -1;        // local time last rendered in this pass; -1 before the pass
    bool backward = false;        // a yo-yo's return pass

    void Reset() {
        ResetPlayable();
        children.clear();
        lastAddedAt = 0;
        renderedAt = -1;
        backward = false;
    }
    void Clear() {
        ClearPlayable();
        children.clear();
    }
};

}  // namespace Engine
