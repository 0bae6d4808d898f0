#pragma once
// The window's renderer: OpenGL 3.3 core into the SDL window's back buffer.
#include <span>
#include <vector>

#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/render_backend.h"

struct SDL_Window;

namespace Engine {

class ConsoleWindow;
class Texture;

class GlRenderBackend final : public RenderBackend {
  public:
    // The window's GL context must be current. The console window, when given, outlives it.
    GlRenderBackend(SDL_Window* window, ConsoleWindow* console);
    ~GlRenderBackend() override;

    const char* name() const override { return "opengl"; }
    void WarmUp() override;
    void BeginFrame(int width, int height) override;
    void DrawPass(const CameraPass& pass, const Lighting& lighting) override;
    void DrawOverlay(const OverlayDrawList& overlay) override;
    void DrawDeveloperUi() override;
    FrameImage ReadFrame(const Color& fallback) override;
    void Present() override;

  private:
    struct ColoredVertex {
        float x, y, z, u, v;
        float r, g, b, a;
    };
    void Bind(Mesh& mesh);
    void Bind(const Texture* texture);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const Matrix4x4& viewProj,
                    const Lighting& lighting);
    // The unlit vertex-colour program with the pass's camera; false when it did not build.
    bool UseWorldColoredProgram(const CameraPass& pass);
    void DrawParticles(const CameraPass& pass);
    // Copies the pass's viewport out and draws it back towards grey.
    void DrawGrayscale(const Rect& viewport, float blend);
    void DrawLines(const CameraPass& pass);
    void DrawGlyphs(const CameraPass& pass);
    void DrawColored(const std::vector<ColoredVertex>& vertices, std::span<const uint32_t> indices);
    void ReleasePending();

    SDL_Window* window_;
    ConsoleWindow* console_;
    Gl::Programs programs_;
    bool warm_ = false;
    uint32_t epoch_;
    int width_ = 0, height_ = 0;
    GLuint streamArray_ = 0, streamVertices_ = 0, streamIndices_ = 0, instanceBuffer_ = 0;
    std::vector<ColoredVertex> scratchVertices_;
    std::vector<uint32_t> quadIndices_;  // the overlay's: 0 1 2 0 2 3, then 4 5 6 4 6 7, ...
    std::vector<uint32_t> scratchIndices_;
    std::vector<float> scratchMesh_;
    std::vector<float> scratchInstances_;
    const Texture* dot_ = nullptr;
    GLuint grabTexture_ = 0;  // the grayscale pass's copy of the image, the screen's size
    int grabWidth_ = 0, grabHeight_ = 0;
};

}  // namespace Engine
