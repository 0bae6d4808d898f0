#include "app/console_script.h"

#include <functional>

#include "framework/core/console/debug_console.h"
#include "framework/core/ui/ui_manager_base.h"

namespace Racer {

void ConsoleScript::Start() {
    DInternal::DebugConsole::AddCommand(
        "ui", "Invokes a method of the main UI manager by name (ShowSettingsMenu, ...)",
        std::function<void(std::string)>([](std::string method) {
            if (UiManagerBase* ui = UiManagerBase::main.Get()) {
                ui->Invoke(method);
            } else {
                Engine::Log::Error("ui: there is no main UI manager yet");
            }
        }),
        "ui");
    StartRoutine(Run());
}

Engine::Routine ConsoleScript::Run() {
    co_await Engine::Until([] { return UiManagerBase::main.Get() != nullptr; });
    while (!lines.empty()) {
        co_await Engine::RealSeconds(LINE_INTERVAL);
        Engine::Log::Info("console: {}", lines.front());
        DInternal::DebugConsole::Execute(lines.front());
        lines.pop_front();
    }
}

void AttachConsoleScript(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    Engine::World& world = Engine::World::Current();
    Engine::Node* node = world.CreateNode("ConsoleScript");
    world.DontDestroyOnLoad(node);
    node->AddComponent<ConsoleScript>()->lines.assign(lines.begin(), lines.end());
}

}  // namespace Racer
