#pragma once
// Keeps the corners of a nine-sliced image the same share of its shorter side whatever the
// box's size, through the image's pixels-per-unit multiplier. Larger roundness, larger corners.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class RoundedImage final : public Engine::Component {
  public:
    float roundness = 1;

    float GetRoundness() const { return roundness; }
    // The multiplier that gives `roundness` on a box whose shorter side is `shortSide`, for a
    // sprite of `ppu` pixels per unit.
    static float Multiplier(float ppu, float shortSide, float roundness);
    // The inverse: the roundness an image with multiplier-scaled pixels per unit `ppu` shows.
    float GetRoundnessFromPpu(float ppu) const;
    void UpdateImage();

    void Start() override;

  private:
    Engine::Routine UpdateAfterLayout();
};

// The outline around a RoundedImage: its corners follow the inner box's curvature.
class RoundedOutline final : public Engine::Component {
  public:
    Engine::Ref<RoundedImage> target;

    void UpdateImage();

    void Start() override;

  private:
    Engine::Routine UpdateAfterLayout();
};
