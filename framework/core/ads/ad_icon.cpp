/*
 * Picks between the icon and the wording once, at start, from the target store.
 */
#include "framework/core/ads/ad_icon.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "framework/core/config/app.h"

void AdIcon::Start() {
    SetIconActive(App::GetTargetStore() != Store::GOOGLE_PLAY);
}

void AdIcon::SetIconActive(bool active) {
    // Only the image component is disabled: deactivating the node would hide its child "Text" too.
    if (auto* image = GetComponent<Engine::Image>()) image->SetEnabled(active);
    if (Engine::Node* text = node()->Find("Text")) text->SetActive(!active);
}

void RegisterAdIconTypes() {
    Engine::Reflect::Component<AdIcon>("AdIcon");
}
