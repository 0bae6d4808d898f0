/*
 * Works out how many screen pixels make a canvas unit, places root canvases over the screen, and
 * keeps the list of enabled canvases. Scale and size are computed on demand and cached with the
 * inputs they came from, so each getter calls UpdateScale first. Placement uses that scale and the
 * pivot of the node's RectTransform, which Awake adds when it is absent.
 */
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
    UpdateScale();
    return scale_;
}

Vector2 Canvas::size() const {
    UpdateScale();
    return size_;
}

// Gathers everything the scale depends on. A new scaler setting that affects the result must be
// added here and to SizeInputs, or a change to it would leave the cached scale in place.
Canvas::SizeInputs Canvas::CurrentSizeInputs() const {
    // The scaler is looked up again only when some node gained or lost components.
    if (scalerStructure_ != Node::structureVersion()) {
        scaler_ = GetComponent<CanvasScaler>();
        scalerStructure_ = Node::structureVersion();
    }
    SizeInputs in;
    in.screenWidth = Screen::width();
    in.screenHeight = Screen::height();
    in.ownScale = scaleFactor_;
    // Without an enabled scaler its fields keep their defaults, so editing a disabled scaler does
    // not force a new computation.
    if (scaler_ && scaler_->enabled()) {
        in.scaled = true;
        in.scaleMode = static_cast<int>(scaler_->uiScaleMode);
        in.matchMode = static_cast<int>(scaler_->screenMatchMode);
        in.referenceResolution = scaler_->referenceResolution;
        in.matchWidthOrHeight = scaler_->matchWidthOrHeight;
        in.constantScale = scaler_->scaleFactor;
    }
    return in;
}

void Canvas::UpdateScale() const {
    // Inputs that compare equal scale alike (a zero of either sign too); a NaN never compares
    // equal, so it is worked out every time.
    const SizeInputs in = CurrentSizeInputs();
    if (scaleKnown_ && in == scaleInputs_) return;
    const auto width = static_cast<float>(in.screenWidth);
    const auto height = static_cast<float>(in.screenHeight);
    scale_ = in.scaled ? scaler_->ComputeScaleFactor(width, height) : scaleFactor_;
    // A 1080 by 1920 screen at scale 1.875 gives a canvas of 576 by 1024 units.
    size_ = {width / scale_, height / scale_};
    scaleInputs_ = in;
    scaleKnown_ = true;
}

bool Canvas::isRootCanvas() const {
    for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk goes on to the top instead of stopping at the first match, so the last canvas found
    // is the highest.
    for (Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ApplyScreenTransform() {
    if (node() && isRootCanvas()) PlaceOverScreen();
}

// Requires a node, as it is used without a check.
void Canvas::PlaceOverScreen() {
    Node* n = node();
    const auto* rt = GetComponent<RectTransform>();
    // The node's position is where its pivot lies, so a centred pivot on a 1080 by 1920 screen
    // puts it at (540, 960). The centre also serves when there is no RectTransform.
    const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f);
    const Vector3 position{pivot.x * static_cast<float>(Screen::width()),
                           pivot.y * static_cast<float>(Screen::height()), 0.0f};
    const float k = scaleFactor();
    const Vector3 parentScale = n->parent() ? n->parent()->lossyScale() : Vector3(1);
    // Dividing by the parent's scale cancels it: a factor of 2 under a parent scaled by 4 gives
    // 0.5. The lower bound prevents division by zero.
    const Vector3 localScale = Vector3(k) / glm::max(parentScale, Vector3(1e-6f));
    const Quaternion identity{1, 0, 0, 0};
    // Each setter is called just when the value differs, so an unchanged canvas leaves its node
    // untouched.
    if (n->position() != position) n->SetPosition(position);
    if (n->rotation() != identity) n->SetRotation(identity);
    if (n->localScale() != localScale) n->SetLocalScale(localScale);
}

namespace {
// Kept by the canvases themselves, so finding them never walks the scenes.
std::vector<Canvas*>& Enabled() {
    // Built on first use, so it exists before any canvas is added to it.
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return Enabled();
}

void Canvas::OnEnable() {
    // The search keeps a canvas from being listed twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

// Erasing here as well keeps a destroyed canvas out of the list even if OnDisable did not run;
// erasing an absent entry does nothing.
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
