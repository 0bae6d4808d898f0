#pragma once
// Finding a screen's parts by their fixed node names, logging what is missing: a screen whose
// layout lost a node still runs, without that part.
//
//   auto* title = UiLookup::Find<Engine::Text>(node(), "Box/TopBar/Title", "ChallengesMenu");
//   UiLookup::BindButton(this, node(), "Box/CloseButton", [this] { OnCloseClicked(); });
#include <string_view>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"

namespace UiLookup {

inline Engine::Node* FindNode(const Engine::Node* root, std::string_view path,
                              std::string_view who) {
    Engine::Node* found = root ? root->Find(path) : nullptr;
    if (!found) Engine::Log::Error("{} found no \"{}\"", who, path);
    return found;
}

template <class T>
T* Find(const Engine::Node* root, std::string_view path, std::string_view who) {
    Engine::Node* found = root ? root->Find(path) : nullptr;
    T* component = found ? found->GetComponent<T>() : nullptr;
    if (!component) Engine::Log::Error("{} found no \"{}\"", who, path);
    return component;
}

// Adds `handler` to the click of the button at `path`; the owner's death drops it.
template <class F>
Engine::Button* BindButton(Engine::Component* owner, std::string_view path, F&& handler) {
    auto* button = Find<Engine::Button>(owner->node(), path, owner->node()->name());
    if (button) button->onClick.AddListener(std::forward<F>(handler), owner);
    return button;
}

inline void SetActive(Engine::Node* node, bool active) {
    if (node && node->activeSelf() != active) node->SetActive(active);
}

}  // namespace UiLookup
