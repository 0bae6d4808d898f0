/*
 * Draws timed world-space lines with pooled LineRenderer objects and registers the "drawaxes"
 * command, which exercises the debug drawing. A draw request passes the application's debug
 * switch, takes a renderer from the updater on the "Debug" node, and then sets its look and end
 * points.
 */
#include "framework/core/debug/debug_line_manager.h"

#include <functional>

#include "engine/assets/reflection.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "framework/core/config/app.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/debug/d_debug.h"
#include "framework/core/singleton/singleton.h"

namespace DInternal {

namespace {
constexpr float kAxesDistance = 6;  // ahead of the camera, for the "drawaxes" command
}

void DebugLineManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void DebugLineManager::Start() {
    DebugConsole::AddCommand(
        "drawaxes",
        "Draws the world's axes, a sphere and their label ahead of the camera for some seconds",
        std::function<void(float)>([](float seconds) {
            const Engine::Camera* camera = Engine::Camera::main();
            // Without a main camera there is no place to draw, yet the command still counts as
            // run.
            if (!camera) return;
            const Engine::Node* eye = camera->node();
            const Engine::Vector3 at = eye->position() + eye->forward() * kAxesDistance;
            // Axes of length 3 reach 1.5 from the centre, past the sphere's radius of 1, and the
            // label at 1.6 sits just above the upper tip.
            Utils::DDebug::DrawPoint(at, Engine::Color(1, 0.2f, 0.2f, 1), 0.08f, 3, seconds);
            Utils::DDebug::DrawSphere(at, 1, Engine::Color(0.2f, 1, 0.3f, 1), 0.03f, 1, seconds);
            Utils::DDebug::DrawText("axes", at + Engine::Vector3(0, 1.6f, 0),
                                    Engine::Color(1, 0.9f, 0.2f, 1), 1, seconds);
        }),
        "debug");
}

void DebugLineManager::DrawLine(const Engine::Vector3& start, const Engine::Vector3& end,
                                const Engine::Color& color, float thickness, float duration) {
    // Checked first, so that with drawing off neither the "Debug" node nor any line is created.
    if (!App::IsDebugDrawEnabled()) return;
    Engine::LineRenderer* line =
        DebugUpdater(debugParent, lineUpdater).Take(lineTemplate, "Line", duration);
    // A reused renderer still carries its previous line's values, so colour, width and positions
    // are all set on every draw.
    line->startColor = line->endColor = color;
    line->startWidth = line->endWidth = thickness;
    line->SetPositions(start, end);
}

}  // namespace DInternal

void RegisterDebugLineManagerTypes() {
    Engine::Reflect::Component<DInternal::DebugLineManager>("DebugLineManager")
        .Field("lineTemplate", &DInternal::DebugLineManager::lineTemplate);
}
