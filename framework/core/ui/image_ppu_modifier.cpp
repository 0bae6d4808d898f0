/*
 * Overrides the image's sprite at start with a copy that differs in pixels per unit, and withdraws
 * it on destroy. A separate component sets a raw image's UV width from the node's shape on each
 * enable.
 */
#include "framework/core/ui/image_ppu_modifier.h"

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

using namespace Engine;

void ImagePpuModifier::Start() {
    auto* image = node()->GetComponent<Image>();
    // Once a copy exists it is kept, so later changes to ppuScale have no effect.
    if (createdSprite || !image || !image->sprite) return;
    const Sprite& original = *image->sprite;
    createdSprite = Sprite::Create(original.texture, original.rect, original.pivot,
                                   original.pixelsPerUnit * ppuScale, original.border);
    image->overrideSprite = createdSprite;
}

void ImagePpuModifier::OnDestroy() {
    // An override that other code has set since is left in place.
    if (auto* image = node()->GetComponent<Image>();
        image && image->overrideSprite == createdSprite)
        image->overrideSprite = nullptr;
    createdSprite = nullptr;
}

void TiledTextureRawImage::OnEnable() {
    auto* raw = node()->GetComponent<RawImage>();
    auto* rect = node()->GetComponent<RectTransform>();
    if (!raw || !rect) return;
    const Rect r = rect->rect();
    if (r.height <= 0) return;
    // A 400 by 100 box with a UV height of 1 gets a UV width of 2, so each repeat covers 200 by
    // 100.
    raw->uvRect.width = r.width / r.height * 0.5f * raw->uvRect.height;
}

void RegisterImagePpuModifierTypes() {
    Reflect::Component<ImagePpuModifier>("ImagePpuModifier")
        .Field("ppuScale", &ImagePpuModifier::ppuScale);
    Reflect::Component<TiledTextureRawImage>("TiledTextureRawImage");
}
