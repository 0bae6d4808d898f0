#pragma once
// What the event system tells UI components about the pointer. A component receives an event
// by implementing the interface; the event goes to the nearest node, from the one hit upwards,
// that has an active and enabled component implementing it.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Engine {

class Node;

struct PointerEventData {
    Vector2 position{0, 0};  // screen pixels, origin bottom left
    Vector2 delta{0, 0};     // since the previous frame
    Vector2 pressPosition{0, 0};
    Ref<Node> pointerCurrentRaycast;  // the node of the graphic under the pointer
    Ref<Node> pointerPressRaycast;    // the graphic's node under the press
    Ref<Node> pointerPress;           // the node that took the press
    Ref<Node> pointerDrag;            // the node that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
