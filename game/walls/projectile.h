#pragma once
// A tank shell: flies straight ahead, bursts on a wall, goes after ten seconds.
#include "engine/core/core.h"

class Projectile final : public Engine::Component {
  public:
    static constexpr float SPEED = 150;
    static constexpr float KILL_TIME = 10;
    bool isDestroyed = false;

    void OnEnable() override;
    void Update() override;
    void SelfDestruct();

  private:
    bool scheduled_ = false;
};
