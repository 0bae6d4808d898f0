#pragma once
// A place on the track where a gem or a key sits. When the level starts the spot takes one
// from the level pool, and before the level is torn down (End) it hands back whatever is still
// there, so the pooled objects outlive the level that showed them.
#include "engine/core/core.h"

class CollectibleSpot final : public Engine::Component {
  public:
    enum class Kind { GEM, KEY };

    Kind kind = Kind::GEM;

    Engine::Node* Collectible() const { return collectible.Get(); }

    void Start() override;

  private:
    void ReturnCollectible();

    Engine::Ref<Engine::Node> collectible;
};
