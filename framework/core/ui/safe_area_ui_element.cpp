/*
 * Measures the inset of the safe area on each side of the screen, converts it to canvas units and
 * shifts the rectangle's edges, or the whole rectangle, on the sides it is anchored to. The shifts
 * add to the current position, so a second call would move the element again.
 */
#include "framework/core/ui/safe_area_ui_element.h"

#include "engine/assets/reflection.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

void SafeAreaUiElement::Adjust() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    const Engine::Rect safe = Engine::Screen::safeArea();
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    const auto* scaler = GetComponentInParent<Engine::CanvasScaler>();
    const float referenceHeight = scaler ? scaler->referenceResolution.y : 0;
    // The height ratio serves both axes, so left and right insets are scaled by it too.
    const float scale = scaler && height > 0 ? referenceHeight / height : 1;
    // The margin grows with the reference height: 13 units at 1280, 26 at 2560.
    const float margin =
        scaler ? referenceHeight * NOTCHED_MARGIN_OFFSET / NOTCHED_MARGIN_OFFSET_REFERENCE_HEIGHT
               : NOTCHED_MARGIN_OFFSET;

    // The safe area is measured from the bottom, so the top inset is what remains above it.
    const float top = (height - (safe.y + safe.height)) * scale;
    const float bottom = safe.y * scale;
    const float left = safe.x * scale;
    const float right = (width - (safe.x + safe.width)) * scale;
    const Engine::Vector2 anchorMin = rect->anchorMin();
    const Engine::Vector2 anchorMax = rect->anchorMax();
    // Equal anchors on an axis mean a fixed size there, with no edge to move alone.
    const bool stretchesVertically = anchorMin.y != anchorMax.y;
    const bool stretchesHorizontally = anchorMin.x != anchorMax.x;

    // Moves the edge when the rectangle stretches along the axis, else the whole element.
    auto move = [rect](bool stretches, bool upperEdge, int axis, float by) {
        Engine::Vector2 delta{0, 0};
        delta[axis] = by;
        if (!stretches) {
            rect->SetAnchoredPosition(rect->anchoredPosition() + delta);
        } else if (upperEdge) {
            rect->SetOffsetMax(rect->offsetMax() + delta);
        } else {
            rect->SetOffsetMin(rect->offsetMin() + delta);
        }
    };
    // Up is positive, so a top inset of 50 with a margin of 13 moves by -37, downwards. Sides
    // without an inset are skipped, or the margin alone would push the element outwards.
    if (top != 0 && anchorMax.y == 1) move(stretchesVertically, true, 1, margin - top);
    if (bottom != 0 && anchorMin.y == 0) move(stretchesVertically, false, 1, bottom - margin);
    if (left != 0 && anchorMin.x == 0) move(stretchesHorizontally, false, 0, left - margin);
    if (right != 0 && anchorMax.x == 1) move(stretchesHorizontally, true, 0, margin - right);
}

void RegisterSafeAreaUiElementTypes() {
    Engine::Reflect::Component<SafeAreaUiElement>("SafeAreaUiElement");
}
