#pragma once
// Draws the world every frame: each enabled camera in depth order with its layers' mesh
// renderers and particle systems, then the UI's canvases, then the debug overlay, then any
// requested screenshots, then presents. Headless runs give it the null backend.
//
// The debug overlay is cleared at the start of each frame; fill it in LateUpdate or earlier.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/overlay_draw_list.h"
#include "engine/render/render_backend.h"

namespace Engine {

class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

class RenderSystem final : public System {
  public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The live render system, or null (unit tests without one).
    static RenderSystem* Current();

    RenderBackend& backend() { return *backend_; }
    // Screen-space drawing over the UI (developer tools).
    OverlayDrawList& overlay() { return overlay_; }
    // What the UI's canvases drew this frame.
    const OverlayDrawList& uiOverlay() const { return uiOverlay_; }
    // Saved after this frame is drawn (and after end-of-frame routines).
    void RequestScreenshot(std::string path);
    // Result of the last screenshot written.
    bool lastScreenshotSucceeded() const { return lastScreenshotOk_; }

    void EarlyUpdate() override { overlay_.Clear(); }
    void Render() override;
    void EndOfFrame() override;

  private:
    // What the scenes hold for drawing, gathered in one walk over their active nodes, each list
    // in tree order.
    void CollectScene();
    void BuildPass(const Camera& camera);

    std::unique_ptr<RenderBackend> backend_;
    // Kept from frame to frame, so a steady frame allocates nothing.
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Camera*> cameras_;  // enabled, in drawing order
    const Light* light_ = nullptr;  // the first enabled one
    CameraPass pass_;
    OverlayDrawList overlay_;
    OverlayDrawList uiOverlay_;
    std::vector<std::string> screenshots_;
    bool lastScreenshotOk_ = false;
    RenderSystem* previous_ = nullptr;
};

struct ScreenCapture {
    // Writes the current frame, once drawn, to a PNG file. False (logged) when there is no
    // renderer to draw it.
    static bool CaptureScreenshot(const std::string& path);
};

}  // namespace Engine
