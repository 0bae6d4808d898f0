/*
 * Draws a frame by gathering the scene's components, turning them into one pass per camera and
 * handing each to the backend, with the UI and overlay on top. Render does the drawing and
 * EndOfFrame must follow it, since that is where screenshots are read back and the frame is
 * presented. The gathered lists and the single pass are members refilled on each use. A screenshot
 * moves from a queue of paths to a list of writes in progress, and leaves that list when a later
 * check finds its write done.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <tuple>

#include "engine/core/insertion_sort.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/platform_services.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"

namespace Engine {

namespace {
// The newest live system. Each one remembers its predecessor and puts it back when destroyed, so
// systems that overlap should end in reverse order of construction.
RenderSystem* g_current = nullptr;

// One object for the whole program, so draws can hold its address and meshes without a material
// compare equal on material state.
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

// Only queues the path; the image is taken at the next EndOfFrame.
void RenderSystem::RequestScreenshot(std::string path) {
    screenshots_.push_back(std::move(path));
}

void RenderSystem::CollectScene() {
    meshRenderers_.clear();
    lineRenderers_.clear();
    particleSystems_.clear();
    textMeshes_.clear();
    cameras_.clear();
    light_ = nullptr;
    // Each value is the bit for the type at the same position in the KindBits list below.
    // Reordering one without the other would make the casts wrong.
    enum Kind : uint32_t {
        kMesh = 1,
        kLine = 2,
        kParticles = 4,
        kCamera = 8,
        kLight = 16,
        kText = 32
    };
    const auto collect = [this](Component* c) {
        const uint32_t kind =
            Detail::KindBits<MeshRenderer, LineRenderer, ParticleSystem, Camera, Light, TextMesh>(
                c->concreteType(), c);
        if (kind & kMesh) meshRenderers_.push_back(static_cast<MeshRenderer*>(c));
        if (kind & kLine) lineRenderers_.push_back(static_cast<LineRenderer*>(c));
        if (kind & kParticles) particleSystems_.push_back(static_cast<ParticleSystem*>(c));
        if (kind & kText) textMeshes_.push_back(static_cast<TextMesh*>(c));
        // Cameras and lights are tested for being enabled here, the rest in BuildPass. The active
        // scene is walked first, so its light wins over one in the dontDestroyOnLoad scene.
        if ((kind & kCamera) && c->enabled()) cameras_.push_back(static_cast<Camera*>(c));
        if ((kind & kLight) && !light_ && c->enabled()) light_ = static_cast<Light*>(c);
    };
    World& world = World::Current();
    for (const Scene* scene : {&world.activeScene(), &world.dontDestroyOnLoadScene()})
        for (const auto& root : scene->roots())
            root->ForEachComponentInChildren<Component>(collect);
    InsertionSort(cameras_.begin(), cameras_.end(),
                  [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void RenderSystem::BuildPass(const Camera& camera) {
    // The same pass serves every camera. Clearing its vectors keeps their capacity, so a steady
    // scene stops allocating, but a list left out here would carry over from the previous camera.
    CameraPass& pass = pass_;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.right = camera.node()->right();
    pass.up = camera.node()->up();
    pass.viewport = camera.pixelRect();
    pass.clearFlags = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.grayscale = camera.grayscaleBlend;
    pass.opaque.clear();
    pass.transparent.clear();
    pass.lines.clear();
    pass.particles.clear();
    pass.texts = 0;
    pass.glyphs.clear();

    for (MeshRenderer* r : meshRenderers_) {
        if (!r->enabled() || !camera.DrawsLayer(r->node()->layer())) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->triangles().empty()) continue;
        const Material* material = r->sharedMaterial ? r->sharedMaterial.get() : &DefaultMaterial();
        const Matrix4x4& model = r->node()->localToWorldMatrix();
        // The camera looks down -Z in view space, so the sign is turned: a node at view z = -12
        // has depth 12. Only the node's origin counts, not the extent of its mesh.
        const float depth = -(pass.view * model[3]).z;
        MeshDraw draw{filter->sharedMesh.get(), material, model, depth};
        const bool blended = material->color.a < 1.0f || material->shader() == ShaderKind::Particle;
        (blended ? pass.transparent : pass.opaque).push_back(draw);
    }
    // Opaque draws of one mesh and material state go together, so the backend draws each group
    // in one instanced call; front to back within a group.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        // Grouping comes before depth. Cubes at 9 and 3 and a sphere at 5, with the same shader,
        // leave the cubes adjacent as 3, 9 with the sphere before or after both. The order between
        // meshes follows their addresses and carries no meaning.
        const auto ka = std::tuple(a.material->shader(), a.mesh, a.material->mainTexture.get());
        const auto kb = std::tuple(b.material->shader(), b.mesh, b.material->mainTexture.get());
        if (ka != kb) return ka < kb;
        return a.viewDepth < b.viewDepth;
    });
    // Depth alone decides here, because a blended surface must be laid over what is already behind
    // it. Draws of one mesh may therefore end up apart.
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
    for (LineRenderer* l : lineRenderers_)
        if (l->enabled() && camera.DrawsLayer(l->node()->layer()))
            pass.lines.push_back({l->startPosition, l->endPosition, l->startColor, l->endColor,
                                  l->startWidth, l->endWidth});
    for (TextMesh* t : textMeshes_) {
        if (!t->enabled() || !camera.DrawsLayer(t->node()->layer())) continue;
        ++pass.texts;
        AddTextMeshGlyphs(*t, pass.glyphs);
    }
    for (ParticleSystem* p : particleSystems_)
        if (p->enabled() && p->particleCount() > 0 && camera.DrawsLayer(p->node()->layer()))
            pass.particles.push_back(p);
}

void RenderSystem::Render() {
    backend_->BeginFrame(Screen::width(), Screen::height());
    // The UI is laid out first: a full-screen menu's opaque background hides the world, which
    // is then neither gathered nor drawn.
    if (!ui_.Collect()) DrawWorld();
    // Built after the world is drawn, so the UI covers it; overlay_ goes over the UI in turn.
    ui_.Build(uiOverlay_);
    backend_->DrawOverlay(uiOverlay_);
    backend_->DrawOverlay(overlay_);
    backend_->DrawDeveloperUi();
}

// Lighting is worked out once and shared by all cameras. Without a light, hasLight stays false and
// just the ambient colour is set.
void RenderSystem::DrawWorld() {
    CollectScene();
    Lighting lighting;
    lighting.ambient = RenderSettings::ambientLight();
    if (light_) {
        lighting.hasLight = true;
        lighting.direction = light_->direction();
        lighting.color = light_->color;
        lighting.intensity = light_->intensity;
    }
    for (const Camera* camera : cameras_) {
        BuildPass(*camera);
        // The backend must be finished with pass_ when this returns, as the next camera overwrites
        // it.
        backend_->DrawPass(pass_, lighting);
    }
}

// Earlier writes are reported first, then new images are taken. Both precede Present, after which
// OpenGL no longer guarantees the back buffer's contents.
void RenderSystem::EndOfFrame() {
    CollectScreenshotWrites();
    if (!screenshots_.empty()) TakeScreenshots();
    backend_->Present();
}

void RenderSystem::TakeScreenshots() {
    const Camera* first = Camera::main();
    const Color fallback = first ? first->backgroundColor : Color::Black();
    for (auto& path : screenshots_) {
        // Reading and encoding happen on this thread, once per queued path; only the file write is
        // handed over.
        auto png = EncodePng(backend_->ReadFrame(fallback));
        if (!png) {
            Log::Error("Could not write screenshot {}: no image", path);
            lastScreenshotOk_ = false;
            // A path without an image is dropped with the queue below and not tried again.
            continue;
        }
        // The path is passed on here before the next line moves it away, so the two lines cannot
        // change places.
        WriteTicket ticket = Platform::fileWriter().Submit({path, std::move(*png), {}, false});
        writing_.push_back({std::move(path), std::move(ticket)});
    }
    screenshots_.clear();
}

void RenderSystem::CollectScreenshotWrites() {
    // Never waits: unfinished writes stay for a later call. erase_if tests each entry once, so
    // each result is logged once. If several finish together, lastScreenshotOk_ keeps the last
    // one's result.
    std::erase_if(writing_, [this](const ScreenshotWrite& w) {
        if (!w.ticket.done()) return false;
        lastScreenshotOk_ = w.ticket.result().ok;
        if (lastScreenshotOk_)
            Log::Info("Screenshot saved to {}", w.path);
        else
            Log::Error("Could not write screenshot {}: {}", w.path, w.ticket.result().error);
        return true;
    });
}

// True while the path is queued or its write has not been collected, so a finished write still
// counts until the next CollectScreenshotWrites. False says nothing about success.
bool RenderSystem::ScreenshotInFlight(const std::string& path) const {
    return std::ranges::find(screenshots_, path) != screenshots_.end() ||
           std::ranges::any_of(writing_, [&](const ScreenshotWrite& w) { return w.path == path; });
}

// Covers images already handed to the file writer; paths still queued need an EndOfFrame first.
// WaitIdle comes before collecting so that the tickets are done when they are checked.
void RenderSystem::FinishScreenshots() {
    if (writing_.empty()) return;
    Platform::fileWriter().WaitIdle();
    CollectScreenshotWrites();
}

// True means the request was queued, not that a file exists; IsWriting tells when it is no longer
// pending.
bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    RenderSystem* r = RenderSystem::Current();
    if (!r) {
        Log::Error("Could not capture screenshot {}: no renderer", path);
        return false;
    }
    r->RequestScreenshot(path);
    return true;
}

bool ScreenCapture::IsWriting(const std::string& path) {
    const RenderSystem* r = RenderSystem::Current();
    return r && r->ScreenshotInFlight(path);
}

}  // namespace Engine
