#pragma once
// Draws the world every frame: each enabled camera in depth order with its layers' mesh
// renderers and particle systems, then the UI's canvases, then the debug overlay, then any
// requested screenshots, then presents. Headless runs give it the null backend. While an opaque
// UI graphic covers the whole screen, the cameras' passes and the UI under it are left out: the
// frame looks the same without them.
//
// A screenshot is read back and encoded at the frame's end; the platform's file writer puts it
// on disk in the background, so no frame waits on the disk. The file appears when it is whole.
//
// The debug overlay is cleared at the start of each frame; fill it in LateUpdate or earlier.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/file_writer.h"
#include "engine/render/overlay_draw_list.h"
#include "engine/render/render_backend.h"
#include "engine/ui/ui_overlay.h"

namespace Engine {

class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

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
    // Taken after this frame is drawn (and after end-of-frame routines), then written.
    void RequestScreenshot(std::string path);
    // Whether a screenshot of that path is still to be taken or written.
    bool ScreenshotInFlight(const std::string& path) const;
    // Result of the last screenshot whose write finished.
    bool lastScreenshotSucceeded() const { return lastScreenshotOk_; }
    // Waits for the screenshots being written and takes their results: for shutdown and tests,
    // never in a frame.
    void FinishScreenshots();

    void EarlyUpdate() override { overlay_.Clear(); }
    void Render() override;
    void EndOfFrame() override;

  private:
    struct ScreenshotWrite {
        std::string path;
        WriteTicket ticket;
    };
    // What the scenes hold for drawing, gathered in one walk over their active nodes, each list
    // in tree order.
    void CollectScene();
    // Every camera's pass.
    void DrawWorld();
    void BuildPass(const Camera& camera);
    void TakeScreenshots();
    void CollectScreenshotWrites();

    std::unique_ptr<RenderBackend> backend_;
    // Kept from frame to frame, so a steady frame allocates nothing.
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<TextMesh*> textMeshes_;
    std::vector<Camera*> cameras_;  // enabled, in drawing order
    const Light* light_ = nullptr;  // the first enabled one
    CameraPass pass_;
    OverlayDrawList overlay_;
    UiOverlay ui_;
    OverlayDrawList uiOverlay_;
    std::vector<std::string> screenshots_;
    std::vector<ScreenshotWrite> writing_;
    bool lastScreenshotOk_ = false;
    RenderSystem* previous_ = nullptr;
};

struct ScreenCapture {
    // Writes the current frame, once drawn, to a PNG file. False (logged) when there is no
    // renderer to draw it.
    static bool CaptureScreenshot(const std::string& path);
    // Whether the renderer still has that screenshot to take or write.
    static bool IsWriting(const std::string& path);
};

}  // namespace Engine
