#pragma once
// An on/off switch: the "On" and "Off" faces, the knob "Toggle" sliding to its side and the
// label "Text" reading ON or OFF on the other. A press flips it through Toggle; the menu that
// owns the switch binds its own handler beside it and sets the starting state with SetState.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class ToggleButton final : public Engine::Component {
  public:
    static constexpr float KNOB_ON_X = -20;
    static constexpr float KNOB_OFF_X = 20;
    static constexpr float LABEL_ON_X = 32;
    static constexpr float LABEL_OFF_X = -37.5f;

    Engine::Ref<Engine::Button> button;
    bool initialized = false;
    bool on = false;
    Engine::Ref<Engine::Node> onBase;
    Engine::Ref<Engine::Node> offBase;
    Engine::Ref<Engine::RectTransform> toggle;
    Engine::Ref<Engine::Text> text;

    void Init();
    void SetState(bool value);
    void Toggle();
    bool IsOn() const { return on; }

    void Start() override;

  private:
    int shown_ = -1;  // the state the parts show: 0 off, 1 on, -1 not set yet
};
