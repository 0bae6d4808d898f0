#include "engine/ui/event_system.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tree.h"

namespace Engine {

namespace {

bool Receives(const Component& c) {
    return c.isActiveAndEnabled() && !c.IsPendingDestroy();
}

template <class H>
bool HasHandler(const Node& n) {
    for (auto& c : n.components())
        if (ComponentAs<H>(c.get()) && Receives(*c)) return true;
    return false;
}

// The nearest node, from n upwards, with a component that takes the event.
template <class H>
Node* GetEventHandler(Node* n) {
    for (; n; n = n->parent())
        if (HasHandler<H>(*n)) return n;
    return nullptr;
}

// Every taking component of the node gets the event; a handler may destroy or deactivate
// anything, including the node, so each is looked up again before its call.
template <class H, class F>
void Execute(Node* n, F&& call) {
    if (!n) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : n->components())
        if (ComponentAs<H>(c.get()) && Receives(*c)) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c || !Receives(*c)) continue;
        try {
            call(*ComponentAs<H>(c));
        } catch (const std::exception& e) {
            Log::Exception(std::string("UI event handler failed: ") + e.what());
        } catch (...) {
            Log::Exception("UI event handler failed");
        }
    }
}

template <class H, class F>
Node* ExecuteHierarchy(Node* n, F&& call) {
    Node* target = GetEventHandler<H>(n);
    Execute<H>(target, std::forward<F>(call));
    return target;
}

bool Hits(const UiGraphicEntry& e, const Vector2& p) {
    const Graphic& g = *e.graphic;
    if (!g.raycastTarget || !e.blocksRaycasts) return false;
    if (e.clipped && !e.clip.Contains(p)) return false;
    const Node* n = g.node();
    const Vector3 scale = n->lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    const Vector3 local = n->InverseTransformPoint({p.x, p.y, 0});
    const Rect& r = e.rect;
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

}  // namespace

EventSystem* EventSystem::current() {
    World* world = World::CurrentOrNull();
    return world ? &world->GetOrCreateSystem<EventSystem>() : nullptr;
}

void EventSystem::RaycastAll(const Vector2& p, std::vector<Graphic*>& out) {
    out.clear();
    static std::vector<UiGraphicEntry> entries;  // reused: the UI runs on the main thread
    UiTree::Collect(entries);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (Hits(*it, p)) out.push_back(it->graphic);
    entries.clear();
}

Graphic* EventSystem::RaycastTop(const Vector2& p) {
    static std::vector<Graphic*> hits;
    RaycastAll(p, hits);
    Graphic* top = hits.empty() ? nullptr : hits.front();
    hits.clear();
    return top;
}

void EventSystem::EarlyUpdate() {
    const InputState& in = World::Current().input();
    const Vector2 pos = in.mousePosition();
    pointer_.position = pos;
    pointer_.delta = pressed_ ? pos - lastPosition_ : Vector2(0);
    hoverFrame_ = -1;  // the pointer or the UI may have moved since
    // Only a press and a release need to know what is under the pointer: the rest of the
    // frames cast no ray through the UI, which with menus up was a third of a frame.
    if (in.GetMouseButtonDown(0)) {
        Press(Hover());
    } else if (pressed_) {
        Move();
        if (in.GetMouseButtonUp(0)) {
            pointer_.pointerCurrentRaycast = Hover();
            Release();
        }
    }
    lastPosition_ = pos;
}

Node* EventSystem::Hover() {
    const int64_t frame = Time::frameCount();
    if (hoverFrame_ != frame) {
        Graphic* top = RaycastTop(pointer_.position);
        hover_ = top ? top->node() : nullptr;
        hoverFrame_ = frame;
    }
    return hover_.Get();
}

void EventSystem::SetSelectedGameObject(Node* node) {
    Node* previous = selected_.Get();
    if (previous == node) return;
    selected_ = node;
    if (previous)
        previous->ForEachComponent<Selectable>([](Selectable* s) { s->ApplyTransition(); });
    if (node) node->ForEachComponent<Selectable>([](Selectable* s) { s->ApplyTransition(); });
}

void EventSystem::Press(Node* hit) {
    pointer_ = {};
    pointer_.position = pointer_.pressPosition = World::Current().input().mousePosition();
    pointer_.pointerCurrentRaycast = pointer_.pointerPressRaycast = hit;
    pointer_.eligibleForClick = true;
    pressed_ = true;

    // Pressing anywhere but the selected control drops the selection.
    if (GetEventHandler<Selectable>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);

    Node* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    // A node that only handles clicks still takes the press, so it can get its click.
    if (!press) press = GetEventHandler<IPointerClickHandler>(pointer_.pointerPressRaycast.Get());
    pointer_.pointerPress = press;
    pointer_.pointerDrag = GetEventHandler<IDragHandler>(pointer_.pointerPressRaycast.Get());
}

void EventSystem::Move() {
    Node* drag = pointer_.pointerDrag.Get();
    if (!drag) return;
    if (!pointer_.dragging) {
        const Vector2 moved = pointer_.position - pointer_.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (glm::dot(moved, moved) < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
        // A drag taken by another node cancels the press: no click comes of it.
        Node* press = pointer_.pointerPress.Get();
        if (press != drag) {
            Execute<IPointerUpHandler>(press,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            pointer_.pointerPress = nullptr;
        }
    }
    drag = pointer_.pointerDrag.Get();
    if (drag && pointer_.delta != Vector2(0))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release() {
    Node* press = pointer_.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // Handlers may have destroyed anything meanwhile: look both up again.
    press = pointer_.pointerPress.Get();
    Node* over = pointer_.pointerCurrentRaycast.Get();
    if (press && pointer_.eligibleForClick && GetEventHandler<IPointerClickHandler>(over) == press)
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    if (pointer_.dragging)
        Execute<IEndDragHandler>(pointer_.pointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    pointer_.pointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pressed_ = false;
}

}  // namespace Engine
