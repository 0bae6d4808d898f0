#pragma once
// A tank's gun: fires one shell at each wall it sees ahead.
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"

class Wall;

class TankBarrel final : public Engine::Component {
  public:
    Engine::TemplateRef projectileTemplate;
    std::vector<Engine::Ref<Wall>> wallsShot;

    void AimAndFire(Wall* target);
    void Fire();
};
