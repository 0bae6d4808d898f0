/*
 * Turns each public call into a request to the current TweenManager and wraps the returned id in a
 * handle. Node calls pass through Vector or Axis to NodeTween, or straight to NodeTween for
 * quaternions, which is where a null node is caught. The end value travels as four floats, laid
 * out the way TweenWriter reads them for that property. Stopping, counting and reserving room go
 * directly to the manager.
 */
#include "engine/tween/tweens.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/tween/tween_manager.h"

namespace Engine::Tweens {

namespace {

// An axis of -1 means the whole value; 0, 1 and 2 pick x, y and z. A null node logs a warning and
// returns an empty handle without reaching the manager.
Tween NodeTween(Node* node, TweenProperty property, int axis, const Vector4& end, float duration) {
    if (!node) {
        Log::Warning("A tween was asked for a missing node");
        return {};
    }
    return Tween(TweenManager::Current().CreateNodeTween(node, property, axis, end, duration));
}

Tween Vector(Node* node, TweenProperty property, const Vector3& to, float duration) {
    return NodeTween(node, property, -1, Vector4(to, 0), duration);
}

// The target number goes in x for any axis. MoveY to 5 sends axis 1 with the end (5, 0, 0, 0), and
// the writer puts the result in component 1.
Tween Axis(Node* node, TweenProperty property, int axis, float to, float duration) {
    return NodeTween(node, property, axis, Vector4(to, 0, 0, 0), duration);
}

}  // namespace

Tween Move(Node* n, const Vector3& to, float d) {
    return Vector(n, TweenProperty::Position, to, d);
}
Tween MoveX(Node* n, float to, float d) {
    return Axis(n, TweenProperty::Position, 0, to, d);
}
Tween MoveY(Node* n, float to, float d) {
    return Axis(n, TweenProperty::Position, 1, to, d);
}
Tween MoveZ(Node* n, float to, float d) {
    return Axis(n, TweenProperty::Position, 2, to, d);
}
Tween LocalMove(Node* n, const Vector3& to, float d) {
    return Vector(n, TweenProperty::LocalPosition, to, d);
}
Tween LocalMoveX(Node* n, float to, float d) {
    return Axis(n, TweenProperty::LocalPosition, 0, to, d);
}
Tween LocalMoveY(Node* n, float to, float d) {
    return Axis(n, TweenProperty::LocalPosition, 1, to, d);
}
Tween LocalMoveZ(Node* n, float to, float d) {
    return Axis(n, TweenProperty::LocalPosition, 2, to, d);
}
Tween Scale(Node* n, const Vector3& to, float d) {
    return Vector(n, TweenProperty::LocalScale, to, d);
}
// One number fills all three axes, so 2 becomes (2, 2, 2).
Tween Scale(Node* n, float uniform, float d) {
    return Vector(n, TweenProperty::LocalScale, Vector3(uniform), d);
}
Tween ScaleX(Node* n, float to, float d) {
    return Axis(n, TweenProperty::LocalScale, 0, to, d);
}
Tween ScaleY(Node* n, float to, float d) {
    return Axis(n, TweenProperty::LocalScale, 1, to, d);
}
Tween ScaleZ(Node* n, float to, float d) {
    return Axis(n, TweenProperty::LocalScale, 2, to, d);
}

// The end stays in degrees so the writer can choose the direction per axis, which a quaternion
// could not tell it.
Tween LocalRotate(Node* n, const Vector3& eulerDegrees, float d) {
    return Vector(n, TweenProperty::LocalEuler, eulerDegrees, d);
}

// The quaternion is packed with w last, the order the writer unpacks.
Tween LocalRotateQuaternion(Node* n, const Quaternion& to, float d) {
    return NodeTween(n, TweenProperty::LocalRotation, -1, Vector4(to.x, to.y, to.z, to.w), d);
}

Tween Rotate(Node* n, const Quaternion& to, float d) {
    return NodeTween(n, TweenProperty::Rotation, -1, Vector4(to.x, to.y, to.z, to.w), d);
}

// The start is given here rather than read from a getter. Both numbers travel in x, which the
// wrapper hands on.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Tween(TweenManager::Current().CreateValueTween(
        Vector4(from, 0, 0, 0), Vector4(to, 0, 0, 0), duration,
        [f = std::move(onValue)](const Vector4& v) {
            // An empty function is allowed, and the tween then runs without reporting its values.
            if (f) f(v.x);
        }));
}

Sequence NewSequence() {
    return Sequence(TweenManager::Current().CreateSequence());
}

int Kill(const Object* target, bool complete) {
    return TweenManager::Current().KillTarget(target, complete);
}

// Counts the target's tweens through the manager, so nothing is stopped or changed.
bool IsTweening(const Object* target) {
    return TweenManager::Current().CountTarget(target) > 0;
}

void SetCapacity(size_t tweens, size_t sequences) {
    TweenManager::Current().SetCapacity(tweens, sequences);
}

namespace Detail {
// The templates in the header go through this function, so the header itself does not include the
// manager.
TweenId NewCustom(const Vector4& end, float duration, std::function<Vector4()> get,
                  std::function<void(const Vector4&)> set) {
    return TweenManager::Current().CreateCustomTween(end, duration, std::move(get), std::move(set));
}
}  // namespace Detail

}  // namespace Engine::Tweens
