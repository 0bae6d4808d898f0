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

void DebugLineManager::LineUpdater::Start() {
    StartRoutine(CountFrames());
}

Engine::Routine DebugLineManager::LineUpdater::CountFrames() {
    while (true) {
        co_await Engine::EndOfFrame();
        ++frameCounter;
        lastCheckedAliveIndex = -1;
    }
}

bool DebugLineManager::LineUpdater::IsDead(const LineTime& t) const {
    if (!t.line) return true;
    if (t.duration == 0) return frameCounter > t.startFrame;
    if (t.duration > 0)
        return static_cast<float>(Engine::Time::realtimeSinceStartup()) >= t.startTime + t.duration;
    return false;
}

void DebugLineManager::LineUpdater::Release(size_t index) {
    if (Engine::LineRenderer* line = lines[index].line.Get()) {
        line->SetEnabled(false);
        linePool.push_back(line);
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
}

void DebugLineManager::LineUpdater::Update() {
    for (size_t i = lines.size(); i-- > 0;)
        if (IsDead(lines[i])) Release(i);
}

bool DebugLineManager::LineUpdater::ReclaimDeadLine() {
    for (auto i = static_cast<size_t>(lastCheckedAliveIndex + 1); i < lines.size(); ++i) {
        if (IsDead(lines[i])) {
            Release(i);
            // The entry after the reclaimed one now sits at i: it is the next to look at.
            lastCheckedAliveIndex = static_cast<int32_t>(i) - 1;
            return true;
        }
        lastCheckedAliveIndex = static_cast<int32_t>(i);
    }
    return false;
}

void DebugLineManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void DebugLineManager::Start() {
    DebugConsole::AddCommand(
        "drawaxes", "Draws the world's axes and a sphere ahead of the camera for some seconds",
        std::function<void(float)>([](float seconds) {
            const Engine::Camera* camera = Engine::Camera::main();
            if (!camera) return;
            const Engine::Node* eye = camera->node();
            const Engine::Vector3 at = eye->position() + eye->forward() * kAxesDistance;
            Utils::DDebug::DrawPoint(at, Engine::Color(1, 0.2f, 0.2f, 1), 0.08f, 3, seconds);
            Utils::DDebug::DrawSphere(at, 1, Engine::Color(0.2f, 1, 0.3f, 1), 0.03f, 1, seconds);
        }),
        "debug");
}

DebugLineManager::LineUpdater& DebugLineManager::Updater() {
    if (!debugParent) {
        Engine::World& world = Engine::World::Current();
        debugParent = world.CreateNode("Debug");
        world.DontDestroyOnLoad(debugParent.Get());
        lineUpdater = debugParent->AddComponent<LineUpdater>();
    }
    return *lineUpdater;
}

Engine::LineRenderer* DebugLineManager::TakeLine(LineUpdater& updater) {
    while (!updater.linePool.empty() || updater.ReclaimDeadLine()) {
        Engine::Ref<Engine::LineRenderer> line = updater.linePool.front();
        updater.linePool.erase(updater.linePool.begin());
        if (line) return line.Get();  // a line someone destroyed is simply forgotten
    }
    Engine::Node* node =
        lineTemplate ? Engine::Instantiate(lineTemplate, debugParent.Get()) : nullptr;
    if (!node) node = Engine::World::Current().CreateNode("Line", debugParent.Get());
    Engine::LineRenderer* line = node->GetComponent<Engine::LineRenderer>();
    return line ? line : node->AddComponent<Engine::LineRenderer>();
}

void DebugLineManager::DrawLine(const Engine::Vector3& start, const Engine::Vector3& end,
                                const Engine::Color& color, float thickness, float duration) {
    if (!App::IsDebugDrawEnabled()) return;
    LineUpdater& updater = Updater();
    Engine::LineRenderer* line = TakeLine(updater);
    line->SetEnabled(true);
    updater.lines.push_back({line, updater.frameCounter, duration,
                             static_cast<float>(Engine::Time::realtimeSinceStartup())});
    line->startColor = line->endColor = color;
    line->startWidth = line->endWidth = thickness;
    line->SetPositions(start, end);
}

}  // namespace DInternal

void RegisterDebugLineManagerTypes() {
    Engine::Reflect::Component<DInternal::DebugLineManager>("DebugLineManager")
        .Field("lineTemplate", &DInternal::DebugLineManager::lineTemplate);
}
