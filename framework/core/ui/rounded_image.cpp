/*
 * Turns a box's shorter side and a roundness into a pixels-per-unit multiplier for its image. Both
 * components apply it at start and again one frame later, when layout may have changed the size;
 * any later change of size or roundness needs another UpdateImage call.
 */
#include "framework/core/ui/rounded_image.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace Engine;

namespace {

constexpr float CORNER_SCALE = 200;

float ShortSide(const Node* node) {
    const auto* rect = node->GetComponent<RectTransform>();
    const Rect r = rect ? rect->rect() : Rect{};
    // The floor keeps the divisions by this side finite when the rectangle is missing or still
    // empty.
    return std::max(0.001f, std::min(r.width, r.height));
}

float SpritePpu(const Image& image) {
    const Sprite* sprite = image.activeSprite();
    return sprite ? sprite->pixelsPerUnit : 100.0f;
}

void SetMultiplier(Image* image, float multiplier) {
    if (image && image->pixelsPerUnitMultiplier != multiplier)
        image->pixelsPerUnitMultiplier = multiplier;
}
}  // namespace

float RoundedImage::Multiplier(float ppu, float shortSide, float roundness) {
    const float d = std::max(0.001f, shortSide);
    // The sprite's ppu cancels out, leaving 200 / (side * roundness): a side of 100 gives 2 at
    // roundness 1 and 4 at 0.5. `ppu` itself must not be zero.
    const float target = std::max(0.0001f, ppu / d * CORNER_SCALE / std::max(0.001f, roundness));
    return target / ppu;
}

float RoundedImage::GetRoundnessFromPpu(float ppu) const {
    if (ppu < 0.0001f) return 1;
    const auto* image = node()->GetComponent<Image>();
    const float p = image ? SpritePpu(*image) : 100.0f;
    // The pixels per unit at roundness 1. For a sprite of 100 and a side of 100 it is 200, so a
    // `ppu` of 400 returns 0.5, and anything below 200 is clamped to 1.
    const float full = p / ShortSide(node()) * CORNER_SCALE;
    return std::clamp(1 / std::max(0.001f, ppu / full), 0.0f, 1.0f);
}

void RoundedImage::UpdateImage() {
    auto* image = node()->GetComponent<Image>();
    if (image) SetMultiplier(image, Multiplier(SpritePpu(*image), ShortSide(node()), roundness));
}

void RoundedImage::Start() {
    UpdateImage();
    StartRoutine(UpdateAfterLayout());
}

Routine RoundedImage::UpdateAfterLayout() {
    co_await NextFrame();
    UpdateImage();
}

void RoundedOutline::UpdateImage() {
    auto* image = node()->GetComponent<Image>();
    const RoundedImage* inner = target.Get();
    if (!image || !inner) return;
    // An outline with a side of 120 around a box of 100 at roundness 0.5 gets 0.6. The inner
    // roundness is read at each call, so after changing it the outline must be updated too.
    const float r =
        std::clamp(ShortSide(node()) / ShortSide(inner->node()) * inner->roundness, 0.0f, 1.0f);
    SetMultiplier(image, RoundedImage::Multiplier(SpritePpu(*image), ShortSide(node()), r));
}

void RoundedOutline::Start() {
    UpdateImage();
    StartRoutine(UpdateAfterLayout());
}

Routine RoundedOutline::UpdateAfterLayout() {
    co_await NextFrame();
    UpdateImage();
}

void RegisterRoundedImageTypes() {
    Reflect::Component<RoundedImage>("RoundedImage").Field("roundness", &RoundedImage::roundness);
    Reflect::Component<RoundedOutline>("RoundedOutline").Field("target", &RoundedOutline::target);
}
