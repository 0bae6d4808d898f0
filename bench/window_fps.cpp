// Frames per second of the window under Mesa's software renderer: 576 x 1024, 300 lit meshes
// and a 60-node UI, vsync off. Needs a display; under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1100x24" build/release/bench/window_fps
// The fps counter is the figure to read; the variants add ten downloads in flight or a playing
// video to the same frame, with the median and the slowest frame beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "engine/assets/asset_folder.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/video/video.h"
#include "tests/support/local_https_server.h"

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

// Runs window frames of the world above plus whatever `extra` adds; besides fps it reports the
// median and the slowest frame.
template <class Extra>
void RunWindowFrames(benchmark::State& state, Extra&& extra) {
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
    [[maybe_unused]] auto keep = extra(world);  // lives as long as the frames
    for (int i = 0; i < 10; ++i) {              // uploads and glyph rasterising happen here
        window->PumpEvents(world);
        world.RunFrame();
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->PumpEvents(world);
        world.RunFrame();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["max_ms"] = frames.back();
    world.RemoveSystem(&render);
}

void BM_WindowFrame(benchmark::State& state) {
    RunWindowFrames(state, [](World&) { return 0; });
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same frame while ten downloads trickle in from a local HTTPS server.
void BM_WindowFrameTenDownloads(benchmark::State& state) {
    auto server = std::make_shared<Test::LocalHttpsServer>();
    server->Route("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("video/mp4", [](size_t, httplib::DataSink& sink) {
            const std::string chunk(4096, 'v');
            sink.write(chunk.data(), chunk.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
    });
    auto client = std::make_shared<CurlHttpClient>();
    client->SetTrustedCaFile(server->caFile());
    Platform::SetHttp(client.get());
    RunWindowFrames(state, [&](World&) {
        std::vector<HttpTicket> tickets;
        for (int i = 0; i < 10; ++i) {
            HttpRequest req;
            req.url = server->url("/trickle");
            req.maxBodyBytes = uint64_t(1) << 40;
            req.timeoutSeconds = 0;
            tickets.push_back(Platform::http().Send(req));
        }
        return tickets;
    });
    if (client->inFlight() != 10) state.SkipWithError("the downloads did not stay in flight");
    Platform::SetHttp(nullptr);
    client.reset();  // gives the transfers up before the server goes
}
BENCHMARK(BM_WindowFrameTenDownloads)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same frame with a 320 x 180 cross-promotion video playing in a raw image.
void BM_WindowFrameVideo(benchmark::State& state) {
    RunWindowFrames(state, [](World& world) {
        Node* canvas = world.FindNode("Canvas");
        Node* video = world.CreateNode("Video", canvas);
        video->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  {0, 300}, {320, 180});
        auto* image = video->AddComponent<RawImage>();
        auto* player = video->AddComponent<VideoPlayer>();
        image->texture = player->targetTexture =
            std::make_shared<Texture>(320, 180, std::vector<uint8_t>{});
        player->url = (AssetFolder::root() / "Marquee" / "sky_hopper.mp4").string();
        player->Play();
        return Ref<VideoPlayer>(player);
    });
}
BENCHMARK(BM_WindowFrameVideo)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
