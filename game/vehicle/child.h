#pragma once
// Keeps an object at a fixed pose relative to the node named "Vehicle", once one exists.
#include "engine/core/core.h"

class Child final : public Engine::Component {
  public:
    static constexpr const char* DEFAULT_PARENT_NAME = "Vehicle";
    Engine::Ref<Engine::Node> parent;
    bool keepInitialDistance = false;
    Engine::Vector3 pos{0}, fw{0}, up{0};
    bool firstInitialized = false;

    Engine::Node* Parent() const { return parent.Get(); }
    bool IsInitialized() const { return static_cast<bool>(parent); }
    void LateUpdate() override;
};
