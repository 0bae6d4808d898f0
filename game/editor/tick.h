#pragma once
// The tick over a part button: pops in when the part is on, out when it is off.
#include "engine/core/core.h"

class Tick final : public Engine::Component {
  public:
    Engine::Vector3 initialScale{1};
    void Awake() override;
    void Appear();
    void Disappear();
};
