#pragma once
// The row of three key slots: the first keyCount slots show their "Active" child, the rest
// their "Inactive" one, refreshed at every scene start.
#include <array>
#include <cstdint>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "framework/core/ui/ui_element.h"

class KeyGroup : public UiElement {
  public:
    static constexpr int KEY_SLOT_COUNT = 3;

    std::array<Engine::Ref<Engine::Node>, KEY_SLOT_COUNT> keys;  // "Key1", "Key2", "Key3"
    int32_t keyCount = 0;
    bool listenersInitialized = false;

    void Init();
    void Show();
    void Hide();
    bool IsShowing() const;

  private:
    void OnInit();
};
