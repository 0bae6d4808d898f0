#pragma once
// Shows the node's image through a copy of its sprite with the pixels per unit scaled, so one
// sprite serves boxes of different corner sizes. The copy goes with the component.
#include <memory>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

class ImagePpuModifier final : public Engine::Component {
  public:
    float ppuScale = 1;
    std::shared_ptr<Engine::Sprite> createdSprite;

    void Start() override;
    void OnDestroy() override;
};

// Repeats a raw image's texture across the node's width at a constant aspect.
class TiledTextureRawImage final : public Engine::Component {
  public:
    void OnEnable() override;
};
