/*
 * Looks up the slot nodes by name and repaints them from keyCount, both at scene start and when a
 * key is collected. Init has to run first, since the repaint works on the node references it fills
 * and skips the empty ones.
 */
#include "framework/common_ui/key_group.h"

#include <algorithm>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/ui/ui.h"

namespace {

void SetChildActive(Engine::Node* key, const char* child, bool active) {
    if (Engine::Node* n = key->Find(child)) n->SetActive(active);
}

}  // namespace

void KeyGroup::Init() {
    for (int i = 0; i < KEY_SLOT_COUNT; ++i) {
        const std::string name = "Key" + std::to_string(i + 1);
        keys[static_cast<size_t>(i)] = node()->Find(name);
        if (!keys[static_cast<size_t>(i)])
            Engine::Log::Warning("KeyGroup: no \"{}\" below {}", name, node()->name());
    }
    // Init can run again to look the slots up afresh; the flag keeps a second run from adding the
    // listeners twice, which would count each key twice.
    if (!listenersInitialized) {
        listenersInitialized = true;
        EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
        // A key picked up on the track fills the next slot at once.
        EventManager::AddListener<Events::Game::KeyCollected>(this, [this] {
            // With all three slots full, a further key leaves the count at 3.
            keyCount = std::min(keyCount + 1, KEY_SLOT_COUNT);
            OnInit();
        });
    }
}

void KeyGroup::OnInit() {
    for (int i = 0; i < KEY_SLOT_COUNT; ++i) {
        Engine::Node* key = keys[static_cast<size_t>(i)].Get();
        if (!key) continue;
        // With keyCount 2, slots 0 and 1 are active and slot 2 is inactive.
        SetChildActive(key, "Active", i < keyCount);
        SetChildActive(key, "Inactive", i >= keyCount);
    }
}

void KeyGroup::Show() {
    Ui::SetActive(node(), true);
}

void KeyGroup::Hide() {
    Ui::SetActive(node(), false);
}

bool KeyGroup::IsShowing() const {
    return Ui::IsActive(node());
}

void RegisterKeyGroupTypes() {
    Engine::Reflect::Component<KeyGroup>("KeyGroup").Base<UiElement>();
}
