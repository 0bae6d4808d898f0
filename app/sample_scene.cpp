/*
 * Fills a given world with one fixed view that exercises meshes, light, particles and UI text
 * together. Small helpers create the nodes and return them where the caller still has to place or
 * extend them. Everything is added to the world passed in, and nothing is kept here between calls.
 */
#include "app/sample_scene.h"

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace Racer {

namespace {

using namespace Engine;

Node* AddRect(World& world, const char* name, Node* parent, Vector2 anchorMin, Vector2 anchorMax) {
    Node* n = world.CreateNode(name, parent);
    // Spans its anchors exactly.
    n->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return n;
}

void AddLabel(World& world, Node* panel, const char* name, const char* text, Vector2 anchorMin,
              Vector2 anchorMax, int size, const Color& color) {
    auto* label = AddRect(world, name, panel, anchorMin, anchorMax)->AddComponent<Text>();
    // Each label is anchored inside its parent, so its place follows the panel's size.
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    // Text is only for show, so it does not take part in raycasts.
    label->raycastTarget = false;
}

// A panel along the top of the screen with a title and a line of text.
void AddPanel(World& world) {
    Node* canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    canvasNode->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    // Anchors are fractions of the parent: the panel covers 80% of the canvas width and 14% of its
    // height, near the top.
    Node* panel = AddRect(world, "Panel", canvasNode, {0.1f, 0.78f}, {0.9f, 0.92f});
    panel->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.9f};
    // The title takes the upper 55% of the panel and the subtitle the lower 45%; both meet at
    // 0.45, so they do not overlap.
    AddLabel(world, panel, "Title", "Parts Race", {0, 0.45f}, {1, 1}, 64, Color::White());
    AddLabel(world, panel, "Subtitle", "renderer check", {0, 0}, {1, 0.45f}, 36,
             {1, 0.85f, 0.2f, 1});
}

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
    // From here the origin is 6.5 units away, the root of 2.5 squared plus 6 squared, and the view
    // tilts slightly down.
    cam->SetPosition({0, 2.5f, -6});
    cam->LookAt({0, 0, 0});

    Node* light = world.CreateNode("Directional Light");
    light->AddComponent<Light>();
    light->SetEulerAngles({50, -30, 0});

    Node* cube = AddMesh(world, "Cube", PrimitiveType::Cube, {0.9f, 0.15f, 0.1f, 1});
    cube->SetEulerAngles({0, 35, 0});
    cube->SetLocalScale({1.6f, 1.6f, 1.6f});

    Node* ground = AddMesh(world, "Ground", PrimitiveType::Plane, {0.3f, 0.6f, 0.3f, 1});
    // For a cube of side 1 scaled by 1.6, half the height is 0.8, so this level puts the ground
    // right under it.
    ground->SetPosition({0, -0.8f, 0});

    Node* fountain = world.CreateNode("Sparks");
    fountain->SetPosition({2.2f, -0.8f, 0});
    fountain->SetEulerAngles({-90, 0, 0});
    auto* sparks = fountain->AddComponent<ParticleSystem>();
    sparks->startSpeed = 3;
    sparks->startLifetime = 1.2f;
    sparks->startSize = 0.15f;
    // At 40 particles a second, each living 1.2 seconds, about 48 are alive once the fountain is
    // steady.
    sparks->rateOverTime = 40;
    sparks->gravityModifier = 0.3f;
    sparks->startColor = {1, 0.8f, 0.2f, 1};
    sparks->simulationSpace = ParticleSimulationSpace::World;

    AddPanel(world);
}

}  // namespace Racer
