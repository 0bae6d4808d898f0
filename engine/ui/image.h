#pragma once
// A sprite (or plain colour) drawn over the node's rectangle: stretched, nine-sliced, or
// partly filled for bars and radial timers.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace Engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    // Shown instead of sprite while set.
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // one of the Origin enumerations above, by fill method
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Scales the nine-slice borders down (above 1) or up (below 1).
    float pixelsPerUnitMultiplier = 1.0f;

    const Sprite* activeSprite() const {
        return overrideSprite ? overrideSprite.get() : sprite.get();
    }
    // Resizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize();
    // A plain colour, drawn whole.
    bool PaintsWholeRect() const override { return !activeSprite() && type != Type::Filled; }
    void PrefetchDrawData() const override;

  protected:
    void OnPopulate(UiDraw& draw, const Rect& rect, const Color& tinted) override;

  private:
    void DrawSliced(UiDraw& draw, const Sprite& s, const Rect& rect, const Color& c) const;
    void DrawFilled(UiDraw& draw, const Texture* tex, const Rect& uv, const Rect& rect,
                    const Color& c) const;
    void DrawRadial(UiDraw& draw, const Texture* tex, const Rect& uv, const Rect& rect,
                    const Color& c, float amount) const;
};

}  // namespace Engine
