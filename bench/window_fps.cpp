// Frames per second of the window under Mesa's software renderer: 576 x 1024, 300 lit meshes
// and a 60-node UI, vsync off. Needs a display; under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1100x24" build/release/bench/window_fps
// The fps counter is the figure to read.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

using namespace Engine;

void BuildWorld(World& world) {
    Node* cam = world.CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->fieldOfView = 60;
    cam->SetPosition({0, 18, -22});
    cam->LookAt({0, 0, 4});
    world.CreateNode("Light")->AddComponent<Light>()->node()->SetEulerAngles({50, -30, 0});

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder};
    for (int i = 0; i < 300; ++i) {
        Node* n = world.CreateNode("Mesh");
        n->AddComponent<MeshFilter>()->SetPrimitive(shapes[i % 3]);
        n->AddComponent<MeshRenderer>()->material()->color = {unit(random), unit(random),
                                                              unit(random), 1};
        n->SetPosition({float(i % 20) * 1.6f - 15, 0, float(i / 20) * 1.6f - 8});
        n->SetEulerAngles({0, unit(random) * 360, 0});
    }

    Node* canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    canvasNode->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    // 30 buttons of an image and a label each: 60 graphics.
    for (int i = 0; i < 30; ++i) {
        Node* button = world.CreateNode("Button", canvasNode);
        button->AddComponent<RectTransform>()->Set(
            {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
            {float(i % 5) * 110 - 220, float(i / 5) * 90 - 225}, {100, 70});
        button->AddComponent<Image>()->color = {0.2f, 0.3f, 0.8f, 0.9f};
        Node* label = world.CreateNode("Text", button);
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text = "Level " + std::to_string(i + 1);
        text->fontSize = 22;
        text->color = Color::White();
        text->alignment = TextAnchor::MiddleCenter;
    }
}

void BM_WindowFrame(benchmark::State& state) {
    World world(std::make_unique<RealClock>());
    WindowOptions options;
    options.vsync = false;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    RenderSystem render(window->CreateRenderBackend());
    render.backend().WarmUp();
    world.AddSystem(&render);
    BuildWorld(world);
    for (int i = 0; i < 10; ++i) {  // uploads and glyph rasterising happen here
        window->PumpEvents(world);
        world.RunFrame();
    }
    for (auto _ : state) {
        window->PumpEvents(world);
        world.RunFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    world.RemoveSystem(&render);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
