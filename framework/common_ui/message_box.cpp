/*
 * Writes a message into the box and hides the box through the main UI manager. Start and OnShow
 * both lead to Bind, whose flag lets only the first of them attach the buttons.
 */
#include "framework/common_ui/message_box.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "framework/core/ui/ui_lookup.h"
#include "framework/core/ui/ui_manager_base.h"

void MessageBox::ShowMessage(const std::string& message) {
    Engine::Node* box = node()->Find("Box/Text");
    auto* text = box ? box->GetComponent<Engine::Text>() : nullptr;
    // With the node or its Text component missing, the message is dropped and only the log tells
    // of it.
    if (!text) {
        Engine::Log::Error("UI object \"Box/Text\" not found");
        return;
    }
    text->text = message;
}

void MessageBox::Start() {
    Bind();
}

// The manager may show the box before its first Start.
void MessageBox::Bind() {
    if (bound) return;
    bound = true;
    UiLookup::BindButton(this, "Box/OkButton", [this] { Hide(); });
    UiLookup::BindButton(this, "Background", [this] { Hide(); });
}

void MessageBox::Hide() {
    if (UiManagerBase* manager = UiManagerBase::main.Get()) manager->Hide<MessageBox>(false, true);
}

void RegisterMessageBoxTypes() {
    Engine::Reflect::Component<MessageBox>("MessageBox").Base<UiElement>();
}
