#include "app/sample_scene.h"

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace App {

namespace {

using namespace Engine;

// The panel along the top of the screen, drawn through the overlay.
class SamplePanel final : public Component {
public:
    void LateUpdate() override {
        RenderSystem* r = RenderSystem::Current();
        if (!r) return;
        const float w = float(Screen::width()), h = float(Screen::height());
        const Rect panel{w * 0.1f, h * 0.78f, w * 0.8f, h * 0.14f};
        r->overlay().AddQuad(nullptr, panel, {0, 0, 1, 1}, {0.1f, 0.1f, 0.12f, 0.9f});
        AddDebugText(r->overlay(), panel.x + 24, panel.y + panel.height - 24, "PARTS RACE", Color::White(), 6.0f);
        AddDebugText(r->overlay(), panel.x + 24, panel.y + 48, "renderer check", {1, 0.85f, 0.2f, 1}, 3.0f);
    }
};

Node* AddMesh(World& world, const char* name, PrimitiveType shape, const Color& color) {
    Node* n = world.CreateNode(name);
    n->AddComponent<MeshFilter>()->SetPrimitive(shape);
    auto* r = n->AddComponent<MeshRenderer>();
    r->material()->color = color;
    return n;
}

}  // namespace

void BuildSampleScene(World& world) {
    Node* cam = world.CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0.15f, 0.2f, 0.35f, 1};
    camera->fieldOfView = 50;
    cam->SetPosition({0, 2.5f, -6});
    cam->LookAt({0, 0, 0});

    Node* light = world.CreateNode("Directional Light");
    light->AddComponent<Light>();
    light->SetEulerAngles({50, -30, 0});

    Node* cube = AddMesh(world, "Cube", PrimitiveType::Cube, {0.9f, 0.15f, 0.1f, 1});
    cube->SetEulerAngles({0, 35, 0});
    cube->SetLocalScale({1.6f, 1.6f, 1.6f});

    Node* ground = AddMesh(world, "Ground", PrimitiveType::Plane, {0.3f, 0.6f, 0.3f, 1});
    ground->SetPosition({0, -0.8f, 0});

    Node* fountain = world.CreateNode("Sparks");
    fountain->SetPosition({2.2f, -0.8f, 0});
    fountain->SetEulerAngles({-90, 0, 0});
    auto* sparks = fountain->AddComponent<ParticleSystem>();
    sparks->startSpeed = 3;
    sparks->startLifetime = 1.2f;
    sparks->startSize = 0.15f;
    sparks->rateOverTime = 40;
    sparks->gravityModifier = 0.3f;
    sparks->startColor = {1, 0.8f, 0.2f, 1};
    sparks->simulationSpace = ParticleSimulationSpace::World;

    world.CreateNode("Canvas")->AddComponent<SamplePanel>();
}

}  // namespace App
