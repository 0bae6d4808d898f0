/*
 * Moves a content rectangle behind a view, by dragging and then by inertia or a spring back. The
 * drag handlers place the content from the pointer's travel since the press. LateUpdate takes over
 * when no drag is on, measures the speed while one is, and reports changes of the normalised
 * position. Bounds are compared in the view node's local space, and the methods that measure them
 * rely on Ready having been checked first.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <optional>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// How far content follows the pointer past the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would mean a division by zero. Otherwise the result stays below viewSize: 100
    // past the edge of a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Content on the view's own node is refused, since scrolling it would move the view along.
bool ScrollRect::Ready() {
    return content && ViewRect() && content->node() != ViewRect()->node();
}

ScrollRect::Bounds ScrollRect::ViewBounds() {
    RectTransform* view = ViewRect();
    // Brings the nodes above up to date, so that converting points into view space afterwards uses
    // current transforms.
    view->SyncChain();
    const Rect r = view->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds(const Bounds& view) {
    Node* viewNode = ViewRect()->node();
    // Starts inside out, so the first corner sets both ends.
    Bounds b{Vector2(INFINITY), Vector2(-INFINITY)};
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector2 p(viewNode->InverseTransformPoint(corner));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    const Vector2 pivot = content->pivot();
    for (int i = 0; i < 2; ++i) {
        const float excess = view.size()[i] - b.size()[i];
        if (excess > 0) {
            // The missing length is split by the pivot: min drops by excess * pivot and max grows
            // by the rest. Content 0 to 60 in a view 0 to 100 becomes 0 to 100 with pivot 0, and
            // -20 to 80 with pivot 0.5.
            const float shift = -excess * (pivot[i] - 0.5f);
            b.min[i] += shift - excess * 0.5f;
            b.max[i] += shift + excess * 0.5f;
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta, const Bounds& view) {
    if (movementType == MovementType::Unrestricted) return {0, 0};
    return OffsetWithin(ContentBounds(view), delta, view);
}

// With a view 0 to 100 and content -20 to 180, a delta of 30 leaves a gap of 10 at the low end and
// gives -10; a delta of -100 ends the content at 80 and gives 20. Axes that are switched off stay
// at 0.
Vector2 ScrollRect::OffsetWithin(const Bounds& c, const Vector2& delta, const Bounds& view) const {
    Vector2 offset{0, 0};
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        const float lo = c.min[i] + delta[i], hi = c.max[i] + delta[i];
        if (lo > view.min[i])
            offset[i] = view.min[i] - lo;
        else if (hi < view.max[i])
            offset[i] = view.max[i] - hi;
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() {
    if (!Ready()) return {0, 0};
    const Bounds view = ViewBounds();
    return Normalized(view, ContentBounds(view));
}

Vector2 ScrollRect::Normalized(const Bounds& view, const Bounds& c) {
    Vector2 out;
    for (int i = 0; i < 2; ++i) {
        // A view 0 to 100 over content -50 to 150 hides 100, which gives 50 / 100 = 0.5. With
        // nothing hidden there is no range to divide by, so the result is either 0 or 1.
        const float hidden = c.size()[i] - view.size()[i];
        out[i] = hidden <= 1e-4f ? (view.min[i] > c.min[i] + 1e-4f ? 1.0f : 0.0f)
                                 : (view.min[i] - c.min[i]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    MoveToNormalized(value, {true, true});
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    Vector2 target(0);
    target[axis] = value;
    // The other axis holds a 0 that the mask keeps from being applied.
    MoveToNormalized(target, {axis == 0, axis == 1});
}

void ScrollRect::MoveToNormalized(const Vector2& value, std::array<bool, 2> axes) {
    if (!Ready()) return;
    // One measure for both axes: a move along one leaves the other's bounds as they were.
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds(view);
    Vector2 position = content->anchoredPosition();
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        const float hidden = c.size()[i] - view.size()[i];
        // For the same view and content, a value of 1 wants the content's low end at -100, so it
        // shifts by -50. The value is not limited to 0 to 1.
        const float shift = view.min[i] - value[i] * hidden - c.min[i];
        if (std::fabs(shift) <= 0.01f) continue;
        position[i] += shift;
        velocity_[i] = 0;
        moved = true;
    }
    // Written directly, not through SetContentPosition, so it also moves an axis that is closed to
    // dragging.
    if (moved) content->SetAnchoredPosition(position);
}

bool ScrollRect::LocalCursor(const Vector2& screen, Vector2& local) {
    Node* viewNode = ViewRect()->node();
    const Vector3 s = viewNode->lossyScale();
    // A view scaled to zero cannot map the pointer; local is then left untouched.
    if (s.x == 0 || s.y == 0) return false;
    local = Vector2(viewNode->InverseTransformPoint({screen.x, screen.y, 0}));
    return true;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    const Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // From the press, not from where the drag threshold was passed, so the content stays
    // under the finger.
    if (!Ready() || !LocalCursor(e.pressPosition, pointerStart_)) return;
    // OnDrag adds the pointer's whole travel to this start, so corrections at the edge do not pile
    // up from event to event.
    contentStart_ = content->anchoredPosition();
    velocity_ = {0, 0};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vector2 cursor;
    if (!dragging_ || !Ready() || !LocalCursor(e.position, cursor)) return;
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    const Bounds view = ViewBounds();
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition(), view);
    // Puts the content exactly at the edge; the elastic case then gives part of the overshoot
    // back. Pulled 100 too far in a view of 100, it rests about 35.5 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = view.size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0) position[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    SetContentPosition(position);
}

// The velocity is kept, for LateUpdate to carry on with.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

// Without this, enabling the component again would resume an old drag or glide.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (!Ready()) return;
    // Unscaled time keeps the scrolling going while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    const Bounds view = ViewBounds();
    // The content's bounds as measured for the offset, kept while the content stays put.
    std::optional<Bounds> kept;
    if (dt > 0 && !dragging_) {
        Vector2 offset{0, 0};
        if (movementType != MovementType::Unrestricted) {
            kept = ContentBounds(view);
            offset = OffsetWithin(*kept, {0, 0}, view);
        }
        if (offset != Vector2(0) || velocity_ != Vector2(0)) {
            // The content is about to move, which makes the measured bounds stale.
            kept.reset();
            Vector2 position = content->anchoredPosition();
            for (int i = 0; i < 2; ++i) {
                if (movementType == MovementType::Elastic && offset[i] != 0) {
                    float speed = velocity_[i];
                    position[i] = Mathf::SmoothDamp(position[i], position[i] + offset[i], speed,
                                                    elasticity, dt);
                    // Below one unit per second the speed is dropped, so the motion comes to an
                    // end.
                    velocity_[i] = std::fabs(speed) < 1 ? 0 : speed;
                    if (std::fabs(offset[i]) < 0.01f) position[i] += offset[i];
                } else if (inertia) {
                    // The power of dt makes the decay independent of the frame rate: at 0.135, a
                    // speed of 1000 falls to about 367 after half a second, however many frames
                    // that took.
                    velocity_[i] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
                    position[i] += velocity_[i] * dt;
                } else {
                    velocity_[i] = 0;
                }
            }
            // Checks the new position before it is written, so clamped content does not show past
            // its edge for a frame.
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->anchoredPosition(), view);
            SetContentPosition(position);
        }
    }
    const Vector2 now = content->anchoredPosition();
    if (dragging_ && inertia && dt > 0) {
        // Blends towards the speed measured from the content itself: a frame of 0.02 s counts for
        // a fifth, one of 0.1 s or more replaces the old value. Holding still before release
        // therefore lets the speed fade.
        const Vector2 measured = (now - previousPosition_) / dt;
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10);
    }
    // Kept up outside drags too, so the first frame of a drag measures from the frame before.
    previousPosition_ = now;
    const Vector2 normalized = Normalized(view, kept ? *kept : ContentBounds(view));
    // Listeners hear of changes only, not of where the content started.
    if (reported_ && normalized == lastReported_) return;
    const bool changed = reported_;
    // Recorded before the listeners run, so if one of them scrolls, the next frame compares
    // against this value.
    reported_ = true;
    lastReported_ = normalized;
    if (changed) onValueChanged.Invoke(normalized);
}

void RegisterScrollRectTypes() {
    Reflect::Enum<ScrollRect::MovementType>(
        "MovementType", {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                         {"Elastic", ScrollRect::MovementType::Elastic},
                         {"Clamped", ScrollRect::MovementType::Clamped}});
    // Only the settings are registered; the listeners, velocity and drag state are not.
    Reflect::Component<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace Engine
