/*
 * Colours the node's "Base" and "Outline" children once, when the component starts, from the
 * application's signature colour.
 */
#include "framework/common_ui/start_menu_bottom_button.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "framework/core/config/app.h"

namespace {

// A missing child or one without an Image is skipped silently.
void Paint(Engine::Node* root, std::string_view path, const Engine::Color& color) {
    Engine::Node* found = root->Find(path);
    if (auto* image = found ? found->GetComponent<Engine::Image>() : nullptr) image->color = color;
}
}  // namespace

// Lightens each channel by 0.35: 0.5 becomes 0.85, and 0.8 becomes 1.15. Adding 1 to alpha makes
// the outline opaque even for a translucent signature.
Engine::Color StartMenuBottomButton::OutlineColor(const Engine::Color& signature) {
    // Components above 1 display as 1.
    return {signature.r + OUTLINE_LIGHTEN, signature.g + OUTLINE_LIGHTEN,
            signature.b + OUTLINE_LIGHTEN, signature.a + 1};
}

void StartMenuBottomButton::Start() {
    const Engine::Color signature = App::GetSignatureColor();
    Paint(node(), "Base", signature);
    Paint(node(), "Outline", OutlineColor(signature));
}

void RegisterStartMenuBottomButtonTypes() {
    Engine::Reflect::Component<StartMenuBottomButton>("StartMenuBottomButton");
}
