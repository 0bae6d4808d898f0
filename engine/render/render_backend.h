#pragma once
// What the render system hands a backend each frame. The window backend draws it with OpenGL;
// the null backend of headless runs only counts it, so headless code never touches GL.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/overlay_draw_list.h"
#include "engine/render/png_writer.h"
#include "engine/render/text_mesh.h"

namespace Engine {

class ParticleSystem;

struct MeshDraw {
    const Mesh* mesh;
    const Material* material;
    Matrix4x4 model;
    float viewDepth;  // distance along the camera's axis, for sorting blended draws
};

struct LineDraw {
    Vector3 start, end;
    Color startColor, endColor;
    float startWidth, endWidth;
};

struct Lighting {
    bool hasLight = false;
    Vector3 direction{0, 0, 1};  // the way light travels
    Color color = Color::White();
    float intensity = 1;
    Color ambient{0.4f, 0.4f, 0.4f, 1};
};

struct CameraPass {
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 right{1, 0, 0}, up{0, 1, 0};  // the camera's axes in the world, for billboards
    Rect viewport;                        // pixels
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    std::vector<MeshDraw> opaque;  // grouped by shader, mesh and texture; front to back in each
    std::vector<MeshDraw> transparent;  // back to front
    std::vector<const ParticleSystem*> particles;
    // After the pass is drawn, its image is blended towards grey by this much (0: not at all).
    float grayscale = 0;
    std::vector<LineDraw> lines;
    // World-space labels: how many, and their glyphs.
    int texts = 0;
    std::vector<GlyphQuad> glyphs;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // Compiles and links every shader program now, so the first frames do not stall.
    virtual void WarmUp() = 0;
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawPass(const CameraPass& pass, const Lighting& lighting) = 0;
    virtual void DrawOverlay(const OverlayDrawList& overlay) = 0;
    // Developer windows over everything (the log console); nothing by default.
    virtual void DrawDeveloperUi() {}
    // What was drawn this frame, for a screenshot.
    virtual FrameImage ReadFrame(const Color& fallback) = 0;
    virtual void Present() = 0;
};

}  // namespace Engine
