#pragma once
// A viewport the player drags its content around in, with the content kept inside the view
// (clamped, or elastic with a spring back), inertia after release and a normalised position:
// 0 is the left / bottom end, 1 the right / top end. The content is expected to sit directly
// under the viewport.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this node's rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed kept after one second
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition();
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    const Vector2& velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* ViewRect();
    bool Ready();
    Bounds ViewBounds();
    // The content's box in viewport space; a content smaller than the view counts as the
    // view's size, placed by its pivot, so it cannot wander inside the view.
    // Both measured once per use and handed down: each measure syncs the layout above them.
    Bounds ContentBounds(const Bounds& view);
    Vector2 CalculateOffset(const Vector2& delta, const Bounds& view);
    // What keeps content measured at `content`, moved by delta, over the view.
    Vector2 OffsetWithin(const Bounds& content, const Vector2& delta, const Bounds& view) const;
    static Vector2 Normalized(const Bounds& view, const Bounds& content);
    bool LocalCursor(const Vector2& screen, Vector2& local);
    void SetContentPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void MoveToNormalized(const Vector2& value, std::array<bool, 2> axes);

    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 velocity_{0, 0};
    Vector2 previousPosition_{0, 0};
    Vector2 lastReported_{0, 0};
    bool reported_ = false;
};

}  // namespace Engine
