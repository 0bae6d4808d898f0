#include "engine/render/render_system.h"

#include <algorithm>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_overlay.h"

namespace Engine {

namespace {
RenderSystem* g_current = nullptr;

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), previous_(g_current) {
    g_current = this;
}

RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = previous_;
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

void RenderSystem::RequestScreenshot(std::string path) {
    screenshots_.push_back(std::move(path));
}

CameraPass RenderSystem::BuildPass(const Camera& camera) const {
    CameraPass pass;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.right = camera.node()->right();
    pass.up = camera.node()->up();
    pass.viewport = camera.pixelRect();
    pass.clearFlags = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.grayscale = camera.grayscaleBlend;

    World& world = World::Current();
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || !camera.DrawsLayer(r->node()->layer())) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty()) continue;
        const Material* material = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
        const Matrix4x4& model = r->node()->localToWorldMatrix();
        const float depth = -(pass.view * model[3]).z;
        MeshDraw draw{filter->sharedMesh.get(), material, model, depth};
        const bool blended = material->color.a < 1.0f || material->shader() == ShaderKind::Particle;
        (blended ? pass.transparent : pass.opaque).push_back(draw);
    }
    // Opaque draws of one mesh and material state go together, so the backend draws each group
    // in one instanced call; front to back within a group.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        const auto ka = std::tuple(a.material->shader(), a.mesh, a.material->mainTexture.get());
        const auto kb = std::tuple(b.material->shader(), b.mesh, b.material->mainTexture.get());
        if (ka != kb) return ka < kb;
        return a.viewDepth < b.viewDepth;
    });
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
    for (LineRenderer* l : world.FindObjectsOfType<LineRenderer>())
        if (l->enabled() && camera.DrawsLayer(l->node()->layer()))
            pass.lines.push_back({l->startPosition, l->endPosition, l->startColor, l->endColor,
                                  l->startWidth, l->endWidth});
    for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
        if (p->enabled() && p->particleCount() > 0 && camera.DrawsLayer(p->node()->layer()))
            pass.particles.push_back(p);
    return pass;
}

void RenderSystem::Render() {
    backend_->BeginFrame(Screen::width(), Screen::height());
    Lighting lighting;
    lighting.ambient = RenderSettings::ambientLight();
    if (const Light* light = Light::main()) {
        lighting.hasLight = true;
        lighting.direction = light->direction();
        lighting.color = light->color;
        lighting.intensity = light->intensity;
    }
    for (const Camera* camera : Camera::allCameras())
        backend_->DrawPass(BuildPass(*camera), lighting);
    BuildUiOverlay(uiOverlay_);
    backend_->DrawOverlay(uiOverlay_);
    backend_->DrawOverlay(overlay_);
    backend_->DrawDeveloperUi();
}

void RenderSystem::EndOfFrame() {
    if (!screenshots_.empty()) {
        const Camera* first = Camera::main();
        const Color fallback = first ? first->backgroundColor : Color::Black();
        for (const auto& path : screenshots_) {
            lastScreenshotOk_ = backend_->SaveScreenshot(path, fallback);
            if (lastScreenshotOk_) Log::Info("Screenshot saved to {}", path);
        }
        screenshots_.clear();
    }
    backend_->Present();
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    RenderSystem* r = RenderSystem::Current();
    if (!r) {
        Log::Error("Could not capture screenshot {}: no renderer", path);
        return false;
    }
    r->RequestScreenshot(path);
    return true;
}

}  // namespace Engine
