#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

float Canvas::scaleFactor() const {
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScaleFactor(static_cast<float>(Screen::width()),
                                          static_cast<float>(Screen::height()));
    return scaleFactor_;
}

Vector2 Canvas::size() const {
    const float k = scaleFactor();
    return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

bool Canvas::isRootCanvas() const {
    for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ApplyScreenTransform() {
    Node* n = node();
    if (!n || !isRootCanvas()) return;
    const auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f);
    const Vector3 position{pivot.x * static_cast<float>(Screen::width()),
                           pivot.y * static_cast<float>(Screen::height()), 0.0f};
    const float k = scaleFactor();
    const Vector3 parentScale = n->parent() ? n->parent()->lossyScale() : Vector3(1);
    const Vector3 localScale = Vector3(k) / glm::max(parentScale, Vector3(1e-6f));
    const Quaternion identity{1, 0, 0, 0};
    if (n->position() != position) n->SetPosition(position);
    if (n->rotation() != identity) n->SetRotation(identity);
    if (n->localScale() != localScale) n->SetLocalScale(localScale);
}

namespace {
// Kept by the canvases themselves, so finding them never walks the scenes.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return Enabled();
}

void Canvas::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

Canvas::~Canvas() {
    std::erase(Enabled(), this);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
    EventSystem::current();  // pointer events start with the first canvas
}

void RegisterCanvasTypes() {
    Reflect::Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
    Reflect::Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

}  // namespace Engine
