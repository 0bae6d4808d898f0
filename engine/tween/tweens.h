#pragma once
// Starting tweens and sequences, and stopping them by target. Every tween starts playing at
// once (from the values its property holds when its delay ends) with the default ease.
#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_value.h"

namespace Engine {

class Node;

namespace Tweens {

// Node transforms; the node is the target. A null node gives an empty handle.
Tween Move(Node* node, const Vector3& to, float duration);
Tween MoveX(Node* node, float to, float duration);
Tween MoveY(Node* node, float to, float duration);
Tween MoveZ(Node* node, float to, float duration);
Tween LocalMove(Node* node, const Vector3& to, float duration);
Tween LocalMoveX(Node* node, float to, float duration);
Tween LocalMoveY(Node* node, float to, float duration);
Tween LocalMoveZ(Node* node, float to, float duration);
Tween Scale(Node* node, const Vector3& to, float duration);
Tween Scale(Node* node, float uniform, float duration);
Tween ScaleX(Node* node, float to, float duration);
Tween ScaleY(Node* node, float to, float duration);
Tween ScaleZ(Node* node, float to, float duration);
// Local Euler angles in degrees, the short way round on each axis. With SetRelative the
// angles are turned about the node's own axes in full (-360 is a whole turn).
Tween LocalRotate(Node* node, const Vector3& eulerDegrees, float duration);
Tween LocalRotateQuaternion(Node* node, const Quaternion& to, float duration);
Tween Rotate(Node* node, const Quaternion& to, float duration);

// Any value behind a getter and a setter: float, Vector2, Vector3 or Color. The getter is read
// once, when the tween starts. Give the owner with SetTarget so the tween dies with it.
template <class Get, class Set, class T>
Tween To(Get&& get, Set&& set, const T& end, float duration);

// A property of an engine object by its member functions, the object being the target:
//   Tweens::To<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(
//       rect, Vector2(0, 40), 0.2f)
template <auto Getter, auto Setter, class Owner, class T>
Tween To(Owner* object, const T& end, float duration);

// A public field of an engine object, the object being the target:
//   Tweens::ToField<&Image::fillAmount>(image, 0.0f, 10.0f)
template <auto Field, class Owner, class T>
Tween ToField(Owner* object, const T& end, float duration);

// A value from a fixed start, handed to onValue every step.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

Sequence NewSequence();

// Top-level tweens and sequences aimed at the target (a sequence takes the target of its first
// tween unless given one). Answers how many were stopped.
int Kill(const Object* target, bool complete = false);
inline int Complete(const Object* target) {
    return Kill(target, true);
}
bool IsTweening(const Object* target);

// Room reserved up front; the pools grow (with a warning) when it runs out.
void SetCapacity(size_t tweens, size_t sequences);

// ---- templates ------------------------------------------------------------------------------

namespace Detail {
TweenId NewCustom(const Vector4& end, float duration, std::function<Vector4()> get,
                  std::function<void(const Vector4&)> set);
}

template <class Get, class Set, class T>
Tween To(Get&& get, Set&& set, const T& end, float duration) {
    using V = TweenValue<T>;
    return Tween(Detail::NewCustom(
        V::Pack(end), duration,
        [g = std::forward<Get>(get)]() { return V::Pack(static_cast<T>(g())); },
        [s = std::forward<Set>(set)](const Vector4& v) { s(V::Unpack(v)); }));
}

template <auto Getter, auto Setter, class Owner, class T>
Tween To(Owner* object, const T& end, float duration) {
    static_assert(std::is_base_of_v<Object, Owner>, "the owner must be an engine object");
    if (!object) return {};
    // The raw pointer is safe: a tween never runs once its target is gone.
    return To([object]() { return (object->*Getter)(); },
              [object](const T& v) { (object->*Setter)(v); }, end, duration)
        .SetTarget(object);
}

template <auto Field, class Owner, class T>
Tween ToField(Owner* object, const T& end, float duration) {
    static_assert(std::is_base_of_v<Object, Owner>, "the owner must be an engine object");
    if (!object) return {};
    return To([object]() { return object->*Field; }, [object](const T& v) { object->*Field = v; },
              end, duration)
        .SetTarget(object);
}

}  // namespace Tweens
}  // namespace Engine
