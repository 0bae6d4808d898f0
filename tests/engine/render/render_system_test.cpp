/*
 * Drives whole frames through a small world and checks what the render system hands to its
 * backend, and what it does with a requested screenshot. Nodes, cameras and lights are placed
 * first, one or more steps run the frames, and the counters or recorded passes of a test backend
 * are then read. The render system owns that backend, so the tests keep a raw pointer to it from
 * before the hand-over. A system registered with a world is removed again while both still exist.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The world is declared first and so destroyed last. The destructor body runs before any member
// goes, so the world has let go of the render system by the time that is destroyed.
struct Fixture {
    ::Test::TestWorld tw;
    NullRenderBackend* backend;
    RenderSystem render;
    Fixture() : render(MakeBackend(backend)) { tw.world().AddSystem(&render); }
    ~Fixture() { tw.world().RemoveSystem(&render); }
    // Passes out the raw pointer while ownership moves on to the render system. The pointer is
    // good only as long as the render system lives.
    static std::unique_ptr<RenderBackend> MakeBackend(NullRenderBackend*& out) {
        auto b = std::make_unique<NullRenderBackend>();
        out = b.get();
        return b;
    }
    // Builds a cube that is ready to draw. The default alpha of 1 leaves it opaque, and a lower
    // one makes it translucent.
    Node* Mesh(const char* name, int layer, float alpha = 1) {
        Node* n = tw.world().CreateNode(name);
        n->SetLayer(layer);
        n->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
        n->AddComponent<MeshRenderer>()->material()->color.a = alpha;
        return n;
    }
};

}  // namespace

// The two masks select layer 0 and layer 5. A and B go to the first camera and C to the second,
// which makes three meshes in two passes. Hidden is inactive, and layer 9 is in neither mask. B is
// half transparent and still counts as drawn.
TEST(RenderSystem, EachCameraDrawsItsLayersThenTheOverlay) {
    Fixture f;
    auto* world = f.tw.world().CreateNode("World")->AddComponent<Camera>();
    world->cullingMask = 1 << 0;
    auto* ui = f.tw.world().CreateNode("UI")->AddComponent<Camera>();
    ui->cullingMask = 1 << 5;
    f.Mesh("A", 0);
    f.Mesh("B", 0, 0.5f);
    f.Mesh("C", 5);
    f.Mesh("Hidden", 5)->SetActive(false);
    f.Mesh("Nowhere", 9);
    f.tw.Step();
    EXPECT_EQ(f.backend->passes, 2);
    EXPECT_EQ(f.backend->meshesDrawn, 3);
    EXPECT_EQ(f.backend->framesPresented, 1);

    // The overlay filled during a frame reaches the backend, and is empty again next frame.
    struct Filler : Component {
        // Adds its quad again on each frame it is active, because the overlay does not keep the
        // last frame's content. One quad reaches the backend as two triangles.
        void LateUpdate() override {
            RenderSystem::Current()->overlay().AddQuad(nullptr, Rect{0, 0, 10, 10},
                                                       Rect{0, 0, 1, 1}, Color::White());
        }
    };
    Node* filler = f.tw.world().CreateNode("Filler");
    filler->AddComponent<Filler>();
    f.tw.Step();
    EXPECT_EQ(f.backend->overlayTriangles, 2);
    filler->SetActive(false);
    f.tw.Step();
    EXPECT_EQ(f.backend->overlayTriangles, 0);
    EXPECT_TRUE(f.render.overlay().commands().empty());
}

TEST(RenderSystem, AWorldCoveredByAnOpaqueFullScreenMenuIsNotDrawn) {
    Fixture f;
    f.tw.world().CreateNode("Camera")->AddComponent<Camera>();
    f.Mesh("A", 0);
    Node* canvas = f.tw.world().CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* menu = f.tw.world().CreateNode("Menu", canvas);
    // Anchored from corner to corner with no offsets, so the menu covers the whole canvas whatever
    // the screen size.
    menu->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* background = menu->AddComponent<Image>();
    f.tw.Step();
    // The image starts opaque and hides everything behind it, so the camera gets no pass at all.
    // The two triangles are the image's own quad.
    EXPECT_EQ(f.backend->passes, 0);
    EXPECT_EQ(f.backend->overlayTriangles, 2);
    // Half transparent, the same image lets the world show through, so the camera's pass and its
    // one mesh must return.
    background->color.a = 0.5f;
    f.tw.Step();
    EXPECT_EQ(f.backend->passes, 1);
    EXPECT_EQ(f.backend->meshesDrawn, 1);
}

// Follows one request through its stages: asked for, encoded at the end of the frame, held by the
// manual writer, written, and reported. The path counts as being written from the request onwards,
// not just from when the writer gets it.
TEST(RenderSystem, HeadlessScreenshotIsAPlainImageOfTheBackground) {
    Fixture f;
    Screen::SetSize(64, 32);
    Node* cam = f.tw.world().CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
    ::Test::ManualFileWriter writer;
    const auto path = (f.tw.dataDir() / "shot.png").string();
    ScreenCapture::CaptureScreenshot(path);
    EXPECT_TRUE(ScreenCapture::IsWriting(path));
    f.tw.Step();
    // Encoded at the frame's end and handed to the writer: the frame did not wait on the disk.
    ASSERT_EQ(writer.pending(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(ScreenCapture::IsWriting(path));
    // The manual writer holds the job until told to go on, which is what lets the checks above see
    // a frame that ended with no file on disk.
    writer.CompleteNext();
    f.tw.Step();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(ScreenCapture::IsWriting(path));
    EXPECT_TRUE(f.render.lastScreenshotSucceeded());
    EXPECT_TRUE(f.tw.log().Contains(LogLevel::Info, "Screenshot saved to"));
    auto tex = Texture::LoadPng(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 32);
    // The first two bytes are red and green of the first pixel, so 255 and 0 match the red
    // background.
    EXPECT_EQ(tex->pixels()[0], 255);
    EXPECT_EQ(tex->pixels()[1], 0);
    Screen::SetSize(576, 1024);

    // A folder that cannot be made: the write fails, and says so once it is over.
    std::ofstream(f.tw.dataDir() / "file") << "x";
    // Here "file" is an ordinary file, so no folder of that name can be made to hold x.png.
    ScreenCapture::CaptureScreenshot((f.tw.dataDir() / "file" / "x.png").string());
    f.tw.Step();
    // Still the result of the first screenshot, since a result changes only when a write is over.
    EXPECT_TRUE(f.render.lastScreenshotSucceeded()) << "not over yet";
    // Settles the outstanding write without a CompleteNext or another frame, after which the
    // failure can be read.
    f.render.FinishScreenshots();
    EXPECT_FALSE(f.render.lastScreenshotSucceeded());
    EXPECT_TRUE(f.tw.log().Contains(LogLevel::Error, "Could not write screenshot"));
}

TEST(RenderSystem, ScreenshotWithoutRendererIsLogged) {
    ::Test::TestWorld tw;
    // The error is expected straight from the call, as no frame is run here.
    ScreenCapture::CaptureScreenshot("x.png");
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "no renderer"));
}

TEST(RenderSystem, CamerasDrawInRisingDepthTiesInTreeOrderLitByTheFirstEnabledLight) {
    // What each pass held, in the order the backend got them.
    struct Recorder final : RenderBackend {
        struct Pass {
            Color background;
            size_t meshes;
            float intensity;
        };
        std::vector<Pass> passes;
        const char* name() const override { return "recorder"; }
        void WarmUp() override {}
        // Clearing here leaves just the latest frame's passes to check after a step.
        void BeginFrame(int, int) override { passes.clear(); }
        void DrawPass(const CameraPass& pass, const Lighting& lighting) override {
            passes.push_back({pass.background, pass.opaque.size() + pass.transparent.size(),
                              lighting.hasLight ? lighting.intensity : 0});
        }
        void DrawOverlay(const OverlayDrawList&) override {}
        FrameImage ReadFrame(const Color&) override { return {}; }
        void Present() override {}
    };
    ::Test::TestWorld tw;
    auto owned = std::make_unique<Recorder>();
    // Taken before the move below, after which the unique_ptr is empty.
    Recorder* recorder = owned.get();
    RenderSystem render(std::move(owned));
    tw.world().AddSystem(&render);
    const auto camera = [&](const char* name, float depth, Color background) {
        auto* c = tw.world().CreateNode(name)->AddComponent<Camera>();
        c->depth = depth;
        c->backgroundColor = background;
        // No mesh is on layer 3, so a camera with this mask gets an empty pass. SecondTie is
        // switched to layer 4, where the one mesh is.
        c->cullingMask = 1 << 3;
        return c;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    camera("Late", 1, red);
    Camera* firstTie = camera("FirstTie", 0, green);
    camera("SecondTie", 0, blue)->cullingMask = 1 << 4;
    // With depth -1 this camera would come first if it were not disabled.
    camera("Off", -1, red)->SetEnabled(false);
    for (float intensity : {1.0f, 2.0f, 3.0f})
        tw.world().CreateNode("Light")->AddComponent<Light>()->intensity = intensity;
    // Switches off the light of intensity 1. The next in tree order has intensity 2, the value
    // expected in the passes below.
    tw.world().FindNode("Light")->GetComponent<Light>()->SetEnabled(false);
    Node* mesh = tw.world().CreateNode("Mesh");
    mesh->SetLayer(4);
    mesh->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    mesh->AddComponent<MeshRenderer>();

    tw.Step();
    ASSERT_EQ(recorder->passes.size(), 3u);
    // Depths 0, 0 and 1: the two ties keep the order they were created in, and red comes last
    // although its camera was made first.
    const Color order[] = {green, blue, red};
    const size_t meshes[] = {0, 1, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->passes[i].background, order[i]) << i;
        EXPECT_EQ(recorder->passes[i].meshes, meshes[i]) << i;
        EXPECT_EQ(recorder->passes[i].intensity, 2.0f) << i;
    }
    // The lists are gathered again each frame: what was switched off is gone.
    firstTie->SetEnabled(false);
    mesh->SetActive(false);
    tw.Step();
    ASSERT_EQ(recorder->passes.size(), 2u);
    EXPECT_EQ(recorder->passes[0].background, blue);
    EXPECT_EQ(recorder->passes[0].meshes, 0u);
    tw.world().RemoveSystem(&render);
}
