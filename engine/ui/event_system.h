#pragma once
// Turns the pointer into UI events each frame, after input and before the fixed steps: finds
// the top-most raycast target under the pointer and delivers press, release, click and drag
// events to the handlers above it. A click goes to the node that took the press only when the
// release lands on that same node and no drag took the pointer over meanwhile.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/event_handlers.h"

namespace Engine {

class Graphic;
class Node;

class EventSystem final : public System {
  public:
    // The current world's event system, made on first use (every canvas asks for it, so a
    // world with UI always has one). Null only when there is no world.
    static EventSystem* current();

    // Pixels the pointer must travel from the press before a drag begins.
    int pixelDragThreshold = 10;

    // Whether the pointer is over a UI raycast target: as of this frame's press or release,
    // otherwise worked out when first asked in the frame (a frame without taps casts no ray).
    bool IsPointerOverGameObject() { return Hover() != nullptr; }
    Node* currentSelectedGameObject() const { return selected_.Get(); }
    // The controls losing and taking the selection show it at once.
    void SetSelectedGameObject(Node* node);

    // Raycast targets under a screen point, top-most first. Targets in groups that do not
    // block raycasts, and parts clipped away by a mask, are not hit.
    static void RaycastAll(const Vector2& screenPoint, std::vector<Graphic*>& out);
    static Graphic* RaycastTop(const Vector2& screenPoint);

    void EarlyUpdate() override;

  private:
    Node* Hover();
    void Press(Node* hit);
    void Move();
    void Release();

    Ref<Node> hover_;
    int64_t hoverFrame_ = -1;  // the frame hover_ was worked out in
    Ref<Node> selected_;
    PointerEventData pointer_;
    bool pressed_ = false;
    Vector2 lastPosition_{0, 0};
};

}  // namespace Engine
