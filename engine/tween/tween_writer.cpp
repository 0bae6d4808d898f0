/*
 * Reads and writes what a running tween drives, either a property of a node or a value behind a
 * getter and setter. CaptureStart must come first: it stores the start and the change in the slot,
 * and Apply then computes start plus change times the eased share on each step. Quaternion
 * properties have no change and are slerped between start and end instead. Four-float vectors
 * carry all the values, with unused parts left at zero.
 */
#include "engine/tween/tween_writer.h"

#include "engine/core/node.h"

namespace Engine::TweenWriter {

namespace {

// The constructor takes w first, while the slot keeps w last.
Quaternion ToQuaternion(const Vector4& v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 ToVector4(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

bool IsRotation(TweenProperty p) {
    return p == TweenProperty::LocalRotation || p == TweenProperty::Rotation;
}

// Only the three plain vector properties are handled; others read as zero.
Vector3 ReadVector(const Node& n, TweenProperty p) {
    switch (p) {
        case TweenProperty::Position:
            return n.position();
        case TweenProperty::LocalPosition:
            return n.localPosition();
        case TweenProperty::LocalScale:
            return n.localScale();
        default:
            return Vector3(0);
    }
}

void WriteVector(Node& n, TweenProperty p, const Vector3& v) {
    switch (p) {
        case TweenProperty::Position:
            n.SetPosition(v);
            break;
        case TweenProperty::LocalPosition:
            n.SetLocalPosition(v);
            break;
        case TweenProperty::LocalScale:
            n.SetLocalScale(v);
            break;
        default:
            break;
    }
}
}  // namespace

// Call this once per run of a relative tween: its end is replaced by the absolute one, so a second
// call would take that as the change.
void CaptureStart(TweenSlot& t) {
    Node* n = static_cast<Node*>(HandleTable::Resolve(t.node));
    switch (t.property) {
        case TweenProperty::Custom:
            // A start fixed up front is kept and the getter is not called.
            if (!t.fixedStart && t.get) t.start = t.get();
            break;
        case TweenProperty::LocalEuler:
            t.startRotation = n->localRotation();
            t.start = Vector4(EulerFromQuaternion(t.startRotation), 0);
            break;
        case TweenProperty::LocalRotation:
            t.start = ToVector4(n->localRotation());
            break;
        case TweenProperty::Rotation:
            t.start = ToVector4(n->rotation());
            break;
        default: {
            const Vector3 v = ReadVector(*n, t.property);
            // A single-axis tween keeps its number in x whichever axis it drives, matching how its
            // end is packed.
            t.start = t.axis >= 0 ? Vector4(v[t.axis], 0, 0, 0) : Vector4(v, 0);
        }
    }
    // Slerp needs just start and end, so relative has no effect on quaternion tweens.
    if (IsRotation(t.property)) return;
    if (t.relative) {
        t.change = t.end;
        t.end = t.start + t.change;
    } else if (t.property == TweenProperty::LocalEuler) {
        // The short way round on every axis.
        t.change =
            Vector4(Mathf::DeltaAngle(t.start.x, t.end.x), Mathf::DeltaAngle(t.start.y, t.end.y),
                    Mathf::DeltaAngle(t.start.z, t.end.z), 0);
    } else {
        // On each step, start plus this change times the eased share gives the value.
        t.change = t.end - t.start;
    }
}

// Writes the value at this share of the way.
void Apply(TweenSlot& t, float fraction) {
    const float e = t.useCurve ? t.curve.Evaluate(fraction) : EaseValue(t.ease, fraction);
    if (t.property == TweenProperty::Custom) {
        if (t.set) t.set(t.start + t.change * e);
        return;
    }
    Node& n = *static_cast<Node*>(HandleTable::Resolve(t.node));
    switch (t.property) {
        case TweenProperty::LocalEuler:
            // The angles are scaled before they become a quaternion, so whole turns survive: a
            // change of -360 is -180 halfway. Multiplying on the right turns about the node's own
            // axes.
            if (t.relative)
                n.SetLocalRotation(t.startRotation * QuaternionFromEuler(Vector3(t.change) * e));
            else
                n.SetLocalRotation(QuaternionFromEuler(Vector3(t.start + t.change * e)));
            return;
        case TweenProperty::LocalRotation:
            n.SetLocalRotation(glm::slerp(ToQuaternion(t.start), ToQuaternion(t.end), e));
            return;
        case TweenProperty::Rotation:
            n.SetRotation(glm::slerp(ToQuaternion(t.start), ToQuaternion(t.end), e));
            return;
        default: {
            Vector3 v;
            if (t.axis >= 0) {
                // The vector is read afresh on each step so that just one axis is replaced. Tweens
                // on x and y of the same node can therefore run together.
                v = ReadVector(n, t.property);
                v[t.axis] = t.start.x + t.change.x * e;
            } else {
                v = Vector3(t.start + t.change * e);
            }
            WriteVector(n, t.property, v);
        }
    }
}

}  // namespace Engine::TweenWriter
