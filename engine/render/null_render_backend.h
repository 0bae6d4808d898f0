#pragma once
// The renderer of headless runs: counts what it is given and draws nothing.
#include "engine/render/render_backend.h"

namespace Engine {

class NullRenderBackend final : public RenderBackend {
  public:
    const char* name() const override { return "null"; }
    void WarmUp() override { warmedUp = true; }
    void BeginFrame(int width, int height) override;
    void DrawPass(const CameraPass& pass, const Lighting& lighting) override;
    void DrawOverlay(const OverlayDrawList& overlay) override;
    // No pixels exist headless: the image is plain, the first camera's background.
    FrameImage ReadFrame(const Color& fallback) override;
    void Present() override { ++framesPresented; }

    bool warmedUp = false;
    int framesPresented = 0;
    // Last frame's counts.
    int passes = 0;
    int meshesDrawn = 0;
    int particleSystemsDrawn = 0;
    int linesDrawn = 0;
    int textsDrawn = 0;
    int glyphsDrawn = 0;
    int overlayTriangles = 0;
    int grayscalePasses = 0;

  private:
    int width_ = 0, height_ = 0;
};

}  // namespace Engine
