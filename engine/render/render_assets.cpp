// The renderer's components and value types as templates and scenes name them.
//
//   {"MeshFilter": {"mesh": "Cube"}}
//   {"MeshRenderer": {"material": {"color": [1, 0, 0, 1], "mainTexture": "Textures/Road"}}}
#include <nlohmann/json.hpp>

#include "engine/assets/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"

namespace Engine {

namespace {

// Turns a shape's name into the shared mesh, leaving out untouched on failure. Two nodes that both
// say "Cube" end up with the same Mesh pointer, which is what lets RenderSystem::BuildPass put
// their opaque draws in one group.
bool ReadMesh(std::shared_ptr<Mesh>& out, const Json& j, ReadContext& ctx) {
    std::string name;
    if (!Detail::ReadString(name, j, ctx)) return false;
    const auto type = PrimitiveTypeFromName(name);
    if (!type) return ctx.Fail("no mesh \"" + name + "\" (Cube, Cylinder, Sphere, Plane or Quad)");
    out = Mesh::SharedPrimitive(*type);
    return true;
}

// A material written in place: its shader, colour, texture and named properties.
bool ReadMaterial(std::shared_ptr<Material>& out, const Json& j, ReadContext& ctx) {
    // An empty object passes and yields a material with its defaults; a bare string or number does
    // not.
    if (!j.is_object()) return ctx.Fail("expected a material object");
    // Values go into a fresh material, and out is set only after the last field has been read. A
    // failure halfway therefore leaves the caller's material as it was. Each material written in
    // place is an object of its own, even when two read the same.
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // The field name is pushed before its value is read and popped before the return below, so
        // pushes and pops stay balanced on failure too. Keep any early exit after the pop.
        ctx.PushField(key);
        bool ok = true;
        if (key == "shader") {
            std::string shader;
            ok = ReadValue(shader, *it, ctx);
            if (ok) m->SetShader(shader);
        } else if (key == "color") {
            ok = ReadValue(m->color, *it, ctx);
        } else if (key == "mainTexture") {
            ok = ReadValue(m->mainTexture, *it, ctx);
        } else if (key == "mainTextureOffset") {
            ok = ReadValue(m->mainTextureOffset, *it, ctx);
        } else if (key == "mainTextureScale") {
            ok = ReadValue(m->mainTextureScale, *it, ctx);
        } else if (key == "floats" || key == "colors") {
            if (!it->is_object()) {
                ok = ctx.Fail("expected an object of named values");
            } else {
                // The names inside are free, unlike the material's own fields. For {"floats":
                // {"gloss": 0.5}} the context holds "floats" and then "gloss" while 0.5 is read,
                // and SetFloat gets "gloss" and 0.5. The test of ok ends the loop at the first bad
                // value, after its own pop.
                for (auto p = it->begin(); ok && p != it->end(); ++p) {
                    ctx.PushField(p.key());
                    if (key == "floats") {
                        float v = 0;
                        ok = ReadValue(v, *p, ctx);
                        if (ok) m->SetFloat(p.key(), v);
                    } else {
                        Color c;
                        ok = ReadValue(c, *p, ctx);
                        if (ok) m->SetColor(p.key(), c);
                    }
                    ctx.PopField();
                }
            }
        } else {
            // A misspelt field rejects the whole material instead of being skipped.
            ok = ctx.Fail("unknown material field");
        }
        ctx.PopField();
        if (!ok) return false;
    }
    out = std::move(m);
    return true;
}

}  // namespace

// Ties the names used in data to C++ types and members. The strings are what templates and scenes
// contain, so a member can be renamed freely, but changing a string breaks data that uses it. A
// member without a Field line has no key here.
void RegisterRenderAssetsTypes() {
    Reflect::Type<std::shared_ptr<Mesh>>("Mesh", ReadMesh);
    Reflect::Type<std::shared_ptr<Material>>("Material", ReadMaterial);
    // A new enumerator needs an entry in its table before data can name it. ParticleStopBehavior
    // has no table because it is an argument of Stop and not a field.
    Reflect::Enum<CameraClearFlags>("CameraClearFlags",
                                    {{"SolidColor", CameraClearFlags::SolidColor},
                                     {"Depth", CameraClearFlags::Depth},
                                     {"Nothing", CameraClearFlags::Nothing}});
    Reflect::Enum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    Reflect::Enum<ParticleShape>("ParticleShape", {{"Point", ParticleShape::Point},
                                                   {"Sphere", ParticleShape::Sphere},
                                                   {"Cone", ParticleShape::Cone}});
    // CollectScene sorts cameras by depth, lowest first, so a camera at depth 1 draws after one at
    // 0. BuildPass also reads grayscaleBlend, which has no key here.
    Reflect::Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect);  // [x, y, width, height], normalised
    // The key is "mesh" although the member is sharedMesh; the value goes through ReadMesh.
    Reflect::Component<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::sharedMesh);
    // Leaving the material out is allowed: BuildPass then uses its default one. A colour with
    // alpha below 1 moves the mesh to the blended draws.
    Reflect::Component<MeshRenderer>("MeshRenderer")
        .Field("material", &MeshRenderer::sharedMaterial);
    // Only the looks are listed. The end points BuildPass draws between, startPosition and
    // endPosition, have no key here.
    Reflect::Component<LineRenderer>("LineRenderer")
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth);
    Reflect::Component<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize);
    // One light is used per frame, the first enabled one CollectScene meets, so values on further
    // lights have no effect while that one is enabled.
    Reflect::Component<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
    Reflect::Component<ParticleSystemForceField>("ParticleSystemForceField")
        .Field("gravity", &ParticleSystemForceField::gravity)
        .Field("endRange", &ParticleSystemForceField::endRange);
    // A plain struct and not a component, since bursts exist only as elements of a system's bursts
    // list.
    Reflect::Struct<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    // Covers the public settings; the running state, such as the live particles and the cycle
    // time, is private and has no key.
    Reflect::Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("externalForces", &ParticleSystem::externalForces)
        .Field("externalForcesMultiplier", &ParticleSystem::externalForcesMultiplier)
        .Field("material", &ParticleSystem::material);
}

}  // namespace Engine
