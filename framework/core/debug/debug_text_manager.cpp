/*
 * Shows text in the world by taking a text mesh from a pool for each call and turning it with the
 * main camera late in the frame. DrawText writes colour, text, position, size and up vector each
 * time, since a reused label still holds those of its last use.
 */
#include "framework/core/debug/debug_text_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "framework/core/config/app.h"
#include "framework/core/singleton/singleton.h"

void DebugBillboard::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Vector3 at = node()->position();
    // The target is the camera mirrored through the node: with the node at 5 and the camera at 2
    // on one axis, it is 2 * 5 - 2 = 8.
    node()->LookAt(2.0f * at - camera->node()->position(), up);
}

namespace DInternal {

void DebugTextManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void DebugTextManager::DrawText(const std::string& text, const Engine::Vector3& position,
                                const Engine::Color& color, float sizeMultiplier, float duration,
                                const Engine::Vector3& billboardUp) {
    if (!App::IsDebugDrawEnabled()) return;
    Engine::TextMesh* label =
        DebugUpdater(debugParent, textUpdater).Take(textTemplate, "Text", duration);
    label->color = color;
    label->text = text;
    label->node()->SetPosition(position);
    // Must come before the size is overwritten below; a reused label would give an already scaled
    // size.
    if (defaultFontSize == 0) defaultFontSize = static_cast<float>(label->fontSize);
    // With a default of 10, a multiplier of 0.25 gives 3, and 0 gives 1.
    label->fontSize = std::max(1, static_cast<int>(std::lround(defaultFontSize * sizeMultiplier)));
    auto* billboard = label->GetComponent<DebugBillboard>();
    if (!billboard) billboard = label->node()->AddComponent<DebugBillboard>();
    billboard->up = billboardUp;
}

}  // namespace DInternal

void RegisterDebugTextManagerTypes() {
    Engine::Reflect::Component<DebugBillboard>("DebugBillboard").Field("up", &DebugBillboard::up);
    Engine::Reflect::Component<DInternal::DebugTextManager>("DebugTextManager")
        .Field("textTemplate", &DInternal::DebugTextManager::textTemplate);
}
