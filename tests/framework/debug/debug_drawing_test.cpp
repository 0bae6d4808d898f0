// Developer output: log lines from several values, and pooled world lines with lifetimes that
// the renderer draws, switched off by the application configuration.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "framework/core/config/app.h"
#include "framework/core/debug/d_debug.h"
#include "framework/core/debug/debug_line_manager.h"
#include "tests/support/test_world.h"

namespace {

using DInternal::DebugLineManager;
using Engine::Color;
using Engine::Vector3;
using Utils::DDebug;

class DebugDrawingTest : public ::testing::Test {
  protected:
    DebugDrawingTest() {
        manager = tw.world().CreateNode("Managers")->AddComponent<DebugLineManager>();
        tw.world().CreateNode("Camera")->AddComponent<Engine::Camera>();
        auto backend = std::make_unique<Engine::NullRenderBackend>();
        null = backend.get();
        render = std::make_unique<Engine::RenderSystem>(std::move(backend));
        tw.world().AddSystem(render.get());
        tw.Step();
    }
    ~DebugDrawingTest() override { tw.world().RemoveSystem(render.get()); }
    size_t PooledObjects() {
        const Engine::Node* debug = tw.world().dontDestroyOnLoadScene().Find("Debug");
        return debug ? debug->children().size() : 0;
    }

    ::Test::TestWorld tw;
    DebugLineManager* manager = nullptr;
    Engine::NullRenderBackend* null = nullptr;
    std::unique_ptr<Engine::RenderSystem> render;
};

TEST_F(DebugDrawingTest, AOneFrameLineDrawsOnceAndRedrawnEachFrameKeepsOneObject) {
    DDebug::DrawLine(Vector3(0, 0, 5), Vector3(1, 0, 5), Color(1, 0, 0));
    tw.Step();
    EXPECT_EQ(null->linesDrawn, 1);
    tw.Step();
    EXPECT_EQ(null->linesDrawn, 0) << "gone after its frame";
    for (int i = 0; i < 5; ++i) {
        DDebug::DrawLine(Vector3(0, 0, 5), Vector3(1, 0, 5), Color(1, 0, 0));
        tw.Step();
        EXPECT_EQ(null->linesDrawn, 1);
    }
    EXPECT_EQ(PooledObjects(), 1u);

    DDebug::DrawLine(Vector3(0, 0, 5), Vector3(0, 1, 5), Color(0, 1, 0), 0.05f, 0.5f);
    tw.StepSeconds(0.4);
    EXPECT_EQ(null->linesDrawn, 1) << "a timed line lasts its seconds";
    tw.StepSeconds(0.2);
    EXPECT_EQ(null->linesDrawn, 0);
}

TEST_F(DebugDrawingTest, ShapesAreMadeOfTheirLines) {
    struct Case {
        const char* name;
        void (*draw)();
        int lines;
    };
    const Case cases[] = {
        {"point", [] { DDebug::DrawPoint(Vector3(0, 0, 5), Color()); }, 3},
        {"circle", [] { DDebug::DrawCircle(Vector3(0, 0, 5), 1, Color()); }, 16},
        {"coarse circle",
         [] { DDebug::DrawCircle(Vector3(0, 0, 5), 1, Color(), 0.05f, 0.1f, 0, Vector3(1, 0, 0)); },
         4},
        // 16 sectors and 8 stacks: 8 x 17 meridian pieces and 7 x 17 parallel pieces.
        {"sphere", [] { DDebug::DrawSphere(Vector3(0, 0, 5), 1, Color()); }, 255},
        {"box",
         [] {
             DDebug::DrawBounds({Vector3(0, 0, 5), Vector3(1, 1, 1)}, Color());
         },
         12},
    };
    for (const Case& c : cases) {
        c.draw();
        tw.Step();
        EXPECT_EQ(null->linesDrawn, c.lines) << c.name;
        tw.Step();
    }
    // The lines of a circle around the x axis lie in the y-z plane.
    DDebug::DrawCircle(Vector3(0, 0, 0), 2, Color(), 0.05f, 1, 0, Vector3(1, 0, 0));
    for (const auto& line : manager->lineUpdater->lines)
        if (line.line && line.line->enabled()) {
            EXPECT_NEAR(line.line->startPosition.x, 0, 1e-5);
        }
}

TEST_F(DebugDrawingTest, NothingIsMadeWhileTheConfigurationSwitchesDrawingOff) {
    AppConfig off;
    off.debugDraw = false;
    App::SetCurrentConfig(std::make_shared<AppConfig>(off));
    DDebug::DrawSphere(Vector3(0, 0, 5), 1, Color());
    tw.Step();
    EXPECT_EQ(tw.world().dontDestroyOnLoadScene().Find("Debug"), nullptr);
    EXPECT_EQ(null->linesDrawn, 0);
}

TEST(DDebugLog, JoinsTheValuesWithCommas) {
    ::Test::TestWorld tw;
    DDebug::Log("speed", 12);
    DDebug::LogWarning("", true, 2.5);
    DDebug::LogError();
    ASSERT_EQ(tw.log().entries.size(), 3u);
    EXPECT_EQ(tw.log().entries[0].message, "speed, 12");
    EXPECT_EQ(tw.log().entries[1].message, ", true, 2.5");
    EXPECT_EQ(tw.log().entries[2].level, Engine::LogLevel::Error);
    EXPECT_EQ(tw.log().entries[2].message, "");
}

}  // namespace
