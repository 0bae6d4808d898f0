// Developer output: log lines from several values, live on-screen lines, pooled world lines
// and labels with lifetimes that the renderer draws, switched off by the application
// configuration, and the recording cursor.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/config/app.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/debug/d_debug.h"
#include "framework/core/debug/debug_line_manager.h"
#include "framework/core/debug/debug_text_manager.h"
#include "framework/core/debug/dynamic_log_manager.h"
#include "framework/core/debug/recording_cursor.h"
#include "tests/support/test_world.h"

namespace {

using DInternal::DebugLineManager;
using Engine::Color;
using Engine::Vector3;
using Utils::DDebug;

// The tests draw through the static DDebug calls, step the world, then read the null backend's
// counters to see what was drawn in that frame. The managers, a tagged camera and a render system
// must stand in the world first.
class DebugDrawingTest : public ::testing::Test {
  protected:
    DebugDrawingTest() {
        Engine::Node* managers = tw.world().CreateNode("Managers");
        manager = managers->AddComponent<DebugLineManager>();
        texts = managers->AddComponent<DInternal::DebugTextManager>();
        camera = tw.world().CreateNode("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        auto backend = std::make_unique<Engine::NullRenderBackend>();
        // The raw pointer is taken before the move, because the render system owns the backend
        // from then on. It stays valid as long as render does.
        null = backend.get();
        render = std::make_unique<Engine::RenderSystem>(std::move(backend));
        tw.world().AddSystem(render.get());
        tw.Step();
    }
    // The world holds a plain pointer to the render system, so it is taken out here, before the
    // members are destroyed. As the last member, render goes first, while the world still exists.
    ~DebugDrawingTest() override { tw.world().RemoveSystem(render.get()); }
    // Counts the children of the "Debug" node in the scene that survives loading. A missing node
    // counts as 0, so a test can ask before anything was drawn.
    size_t PooledObjects() {
        const Engine::Node* debug = tw.world().dontDestroyOnLoadScene().Find("Debug");
        return debug ? debug->children().size() : 0;
    }

    ::Test::TestWorld tw;
    DebugLineManager* manager = nullptr;
    DInternal::DebugTextManager* texts = nullptr;
    Engine::Node* camera = nullptr;
    Engine::NullRenderBackend* null = nullptr;
    std::unique_ptr<Engine::RenderSystem> render;
};

TEST_F(DebugDrawingTest, AOneFrameLineDrawsOnceAndRedrawnEachFrameKeepsOneObject) {
    DDebug::DrawLine(Vector3(0, 0, 5), Vector3(1, 0, 5), Color(1, 0, 0));
    tw.Step();
    EXPECT_EQ(null->linesDrawn, 1);
    tw.Step();
    EXPECT_EQ(null->linesDrawn, 0) << "gone after its frame";
    // Five lines in five frames must leave one object behind: a line takes over the object its
    // predecessor gave back, so drawing the same line per frame does not grow the pool.
    for (int i = 0; i < 5; ++i) {
        DDebug::DrawLine(Vector3(0, 0, 5), Vector3(1, 0, 5), Color(1, 0, 0));
        tw.Step();
        EXPECT_EQ(null->linesDrawn, 1);
    }
    EXPECT_EQ(PooledObjects(), 1u);

    // The last argument is the lifetime. At 0.4 of its 0.5 seconds the line is still drawn; 0.2
    // seconds later, at about 0.6, it is gone.
    DDebug::DrawLine(Vector3(0, 0, 5), Vector3(0, 1, 5), Color(0, 1, 0), 0.05f, 0.5f);
    tw.StepSeconds(0.4);
    EXPECT_EQ(null->linesDrawn, 1) << "a timed line lasts its seconds";
    tw.StepSeconds(0.2);
    EXPECT_EQ(null->linesDrawn, 0);
}

TEST_F(DebugDrawingTest, ShapesAreMadeOfTheirLines) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*draw)();
        int lines;
    };
    // The expected counts follow from the pieces of a shape. A circle has 16 by default, and 0.1
    // in place of 1 as the second number after the colour brings it down to 4. A box has its 12
    // edges.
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
        // A further frame lets this shape's one-frame lines expire, so the next case starts with
        // none of them alive.
        tw.Step();
    }
    // The lines of a circle around the x axis lie in the y-z plane.
    DDebug::DrawCircle(Vector3(0, 0, 0), 2, Color(), 0.05f, 1, 0, Vector3(1, 0, 0));
    // The positions are read straight after the draw, with no frame in between. Entries whose line
    // is gone or disabled are skipped, so the check covers lines in use.
    for (const auto& line : manager->lineUpdater->lines)
        if (line.line && line.line->enabled()) {
            EXPECT_NEAR(line.line->startPosition.x, 0, 1e-5);
        }
}

TEST_F(DebugDrawingTest, NothingIsMadeWhileTheConfigurationSwitchesDrawingOff) {
    AppConfig off;
    off.debugDraw = false;
    // The configuration must be in place before the draw call. The test then expects not even the
    // "Debug" node, so the switch takes effect before any object is made.
    App::SetCurrentConfig(std::make_shared<AppConfig>(off));
    DDebug::DrawSphere(Vector3(0, 0, 5), 1, Color());
    tw.Step();
    EXPECT_EQ(tw.world().dontDestroyOnLoadScene().Find("Debug"), nullptr);
    EXPECT_EQ(null->linesDrawn, 0);
}

TEST_F(DebugDrawingTest, ALabelFacesTheCameraLivesItsTimeAndScalesTheFirstLabelsSize) {
    // With the camera at z = -10 and the label at x = 3, the direction from one to the other is
    // (3, 0, 10), which is the vector normalized below.
    camera->SetPosition(Vector3(0, 0, -10));
    DDebug::DrawText("Hi", Vector3(3, 0, 0), Color(1, 1, 0));
    tw.Step();
    EXPECT_EQ(null->textsDrawn, 1);
    EXPECT_EQ(null->glyphsDrawn, 2);
    ASSERT_EQ(texts->textUpdater->texts.size(), 1u);
    // The pointer is used again after the label has expired. That works because a dead label is
    // kept for reuse and not destroyed.
    Engine::TextMesh* label = texts->textUpdater->texts[0].text.Get();
    ASSERT_TRUE(label);
    // It looks along the line from the camera through it, so its face is towards the camera.
    const Vector3 away = glm::normalize(Vector3(3, 0, 10));
    // The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(glm::dot(label->node()->forward(), away), 1, 1e-4);
    tw.Step();
    EXPECT_EQ(null->textsDrawn, 0) << "gone after its frame";

    // Saved before the second draw, which writes a new size into the same label.
    const int first = label->fontSize;
    // Scale 2, a lifetime of 0.5 seconds and z as the up axis. The scale applies to the size of
    // the first label, hence twice the saved value below.
    DDebug::DrawText("Big", Vector3(0, 0, 0), Color(), 2, 0.5f, Vector3(0, 0, 1));
    tw.Step();
    EXPECT_EQ(texts->textUpdater->textPool.size(), 0u) << "the dead label was taken again";
    EXPECT_EQ(label->fontSize, 2 * first);
    EXPECT_EQ(label->GetComponent<DebugBillboard>()->up, Vector3(0, 0, 1));
    tw.StepSeconds(0.4);
    EXPECT_EQ(null->textsDrawn, 1) << "a timed label lasts its seconds";
    tw.StepSeconds(0.2);
    EXPECT_EQ(null->textsDrawn, 0);
    EXPECT_EQ(PooledObjects(), 1u);
}

TEST(DDebugLog, EditorLogsReachTheLogInADevelopmentBuild) {
    ::Test::TestWorld tw;
    DDebug::EditorLog("editor", 1);
    DDebug::EditorLogWarning("w");
    DDebug::EditorLogError("e");
    EXPECT_EQ(tw.log().entries.size(), DDebug::IS_EDITOR ? 3u : 0u);
    // Outside the editor the log is empty, and reading entry 0 would run past its end.
    if (DDebug::IS_EDITOR) {
        EXPECT_EQ(tw.log().entries[0].message, "editor, 1");
    }
}

// The on-screen lines' canvas as it stands in the start-up scene, built here.
class DynamicLogTest : public ::testing::Test {
  protected:
    DynamicLogTest() {
        Engine::Node* root = tw.world().CreateNode("DynamicLog");
        logs = root->AddComponent<DInternal::DynamicLogManager>();
        Engine::Node* canvas = tw.world().CreateNode("DynamicLogCanvas", root);
        canvas->AddComponent<Engine::Canvas>();
        parent = tw.world().CreateNode("Logs", canvas);
        parent->AddComponent<Engine::RectTransform>();
        // Starts inactive so the test can see that adding a line switches it on.
        parent->SetActive(false);
        Engine::Node* text = tw.world().CreateNode("Text", parent);
        // The height of 30 is also the distance between lines: the second one is expected at y =
        // -30.
        text->AddComponent<Engine::RectTransform>()->SetSizeDelta({500, 30});
        text->AddComponent<Engine::Text>();
        tw.Step();
    }
    // The index is the line's present place in the list, which changes when an earlier line is
    // removed. It is not range checked.
    Engine::Text* Line(int i) { return logs->texts[static_cast<size_t>(i)].Get(); }

    ::Test::TestWorld tw;
    DInternal::DynamicLogManager* logs = nullptr;
    Engine::Node* parent = nullptr;
};

TEST_F(DynamicLogTest, LinesFollowTheirCallbacksAndRemovingOneKeepsTheOthersOwnTexts) {
    // Captured by reference, so the change to 7 after registration shows up in the text only if
    // the callback is run again.
    int speed = 3;
    EXPECT_EQ(DDebug::AddDynamicLog([&] { return "speed " + std::to_string(speed); }), 0);
    EXPECT_EQ(DDebug::AddDynamicLog([] { return std::string("second"); }, Color(1, 0, 0)), 1);
    EXPECT_TRUE(parent->activeSelf());
    speed = 7;
    tw.Step();
    EXPECT_EQ(Line(0)->text, "speed 7") << "re-read at the end of the frame";
    EXPECT_EQ(Line(1)->color, Color(1, 0, 0));
    EXPECT_EQ(Line(1)->rectTransform()->anchoredPosition().y, -30) << "one line lower";

    DDebug::SetDynamicLogColor(5, Color(0, 1, 0));  // outside: ignored
    DDebug::RemoveDynamicLog(-1);
    DDebug::RemoveDynamicLog(0);
    tw.Step();
    ASSERT_EQ(logs->texts.size(), 1u);
    EXPECT_EQ(Line(0)->text, "second");
    EXPECT_EQ(Line(0)->rectTransform()->anchoredPosition().y, 0) << "moved up into the gap";
    DDebug::SetDynamicLogColor(0, Color(0, 1, 0));
    EXPECT_EQ(Line(0)->color, Color(0, 1, 0));
    // The first line's text object was the template: a later line takes it again.
    EXPECT_EQ(DDebug::AddDynamicLog([] { return std::string("third"); }), 1);
    tw.Step();
    EXPECT_EQ(Line(1)->text, "third");
    // Still two children after three added lines, since the third took over the released text
    // object.
    EXPECT_EQ(parent->childCount(), 2u);
}

TEST(RecordingCursor, MShowsItAndItFollowsAndShrinksWithThePointer) {
    ::Test::TestWorld tw;
    // The pointer position used below, (432, 768), is three quarters of this size on both axes.
    Engine::Screen::SetSize(576, 1024);
    Engine::Node* root = tw.world().CreateNode("Cursor");
    root->AddComponent<DInternal::DebugShortcuts>();
    auto* cursor = root->AddComponent<RecordingCursor>();
    Engine::Node* canvas = tw.world().CreateNode("RecordingCursorCanvas", root);
    canvas->AddComponent<Engine::Canvas>();
    Engine::Node* elements = tw.world().CreateNode("Elements", canvas);
    auto* group = elements->AddComponent<Engine::CanvasGroup>();
    auto* finger = tw.world().CreateNode("Cursor", elements)->AddComponent<Engine::RectTransform>();
    tw.Step();
    EXPECT_EQ(group->alpha, 0);
    // The cursor is drawn over the screen, so it must not catch the clicks meant for what lies
    // below.
    EXPECT_FALSE(group->blocksRaycasts);

    tw.PressKey(Engine::KeyCode::M);
    tw.StepSeconds(0.3);
    EXPECT_TRUE(cursor->showing);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    tw.PointerDown({432, 768});  // three quarters across and up
    tw.StepSeconds(0.3);
    EXPECT_TRUE(cursor->mouseDown);
    EXPECT_NEAR(finger->node()->localScale().x, RecordingCursor::PRESSED_SCALE, 1e-4);
    // The expected position is in canvas units measured from the centre: three quarters minus one
    // half leaves a quarter of the canvas size, whatever the canvas scale is.
    const Engine::Vector2 size = cursor->canvas->size();
    EXPECT_NEAR(finger->anchoredPosition().x, size.x / 4, 1e-3);
    EXPECT_NEAR(finger->anchoredPosition().y, size.y / 4, 1e-3);
    tw.PointerUp({432, 768});
    tw.StepSeconds(0.3);
    EXPECT_FALSE(cursor->mouseDown);
    EXPECT_NEAR(finger->node()->localScale().x, 1, 1e-4);

    // The same key hides the cursor again.
    tw.PressKey(Engine::KeyCode::M);
    tw.StepSeconds(0.3);
    EXPECT_FALSE(cursor->showing);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST(DDebugLog, JoinsTheValuesWithCommas) {
    ::Test::TestWorld tw;
    DDebug::Log("speed", 12);
    // An empty first value still gets its comma, so the message begins with one. A bool is written
    // as a word, and a call without values logs an empty message.
    DDebug::LogWarning("", true, 2.5);
    DDebug::LogError();
    ASSERT_EQ(tw.log().entries.size(), 3u);
    EXPECT_EQ(tw.log().entries[0].message, "speed, 12");
    EXPECT_EQ(tw.log().entries[1].message, ", true, 2.5");
    EXPECT_EQ(tw.log().entries[2].level, Engine::LogLevel::Error);
    EXPECT_EQ(tw.log().entries[2].message, "");
}

}  // namespace
