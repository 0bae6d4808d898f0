#pragma once
// The frame rate, twice a second, for developers. Its texts are built once, so a running meter
// builds none.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "framework/core/ui/ui_element.h"

class FpsMeter final : public UiElement {
  public:
    static constexpr int32_t MAX_CACHED_NUMBER = 120;
    static constexpr float UPDATE_INTERVAL = 0.5f;

    std::array<std::string, MAX_CACHED_NUMBER + 1> cachedNumberStrings;
    Engine::Ref<Engine::Text> text;

    // What the meter shows after `frames` frames took `seconds`.
    static int32_t Shown(int32_t frames, float seconds);

    void Start() override;

  private:
    Engine::Routine Count();
};

// A debugging overlay: the node's rectangle is placed over the screen's safe area.
class SafeAreaIndicator final : public Engine::Component {
  public:
    void Start() override;
};
