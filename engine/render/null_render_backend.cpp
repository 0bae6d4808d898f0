/*
 * Adds up what a frame submits instead of drawing it. BeginFrame comes first, as it zeroes the
 * frame's counts and stores the size ReadFrame uses.
 */
#include "engine/render/null_render_backend.h"

namespace Engine {

void NullRenderBackend::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    // warmedUp and framesPresented are left alone, as they span the whole run.
    passes = meshesDrawn = particleSystemsDrawn = linesDrawn = textsDrawn = glyphsDrawn =
        overlayTriangles = grayscalePasses = 0;
}

void NullRenderBackend::DrawPass(const CameraPass& pass, const Lighting&) {
    ++passes;
    meshesDrawn += static_cast<int>(pass.opaque.size() + pass.transparent.size());
    particleSystemsDrawn += static_cast<int>(pass.particles.size());
    if (pass.grayscale > 0) ++grayscalePasses;
    linesDrawn += static_cast<int>(pass.lines.size());
    textsDrawn += pass.texts;
    glyphsDrawn += static_cast<int>(pass.glyphs.size());
}

void NullRenderBackend::DrawOverlay(const OverlayDrawList& overlay) {
    // A quad is two triangles, so 3 quads add 6.
    overlayTriangles += static_cast<int>(overlay.quads().size() * 2);
}

FrameImage NullRenderBackend::ReadFrame(const Color& fallback) {
    FrameImage image{width_, height_, {}, false};
    // Four bytes a pixel, multiplied as size_t so that a large frame doesn't overflow int.
    image.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Alpha is opaque whatever the fallback's own alpha is.
    const uint8_t px[4] = {ToByte(fallback.r), ToByte(fallback.g), ToByte(fallback.b), 255};
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k) image.rgba[i + k] = px[k];
    return image;
}

}  // namespace Engine
