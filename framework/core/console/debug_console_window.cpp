/*
 * Connects the engine's log console to the developer command registry: enabling the component
 * installs a line runner and a name completer on the current console, and disabling it removes
 * both and closes the console.
 */
#include "framework/core/console/debug_console_window.h"

#include "engine/assets/reflection.h"
#include "engine/platform/log_console.h"
#include "framework/core/console/debug_console.h"

namespace DInternal {

void DebugConsoleWindow::Awake() {
    instance = this;
}

void DebugConsoleWindow::OnEnable() {
    Engine::LogConsole* console = Engine::LogConsole::Current();
    if (!console) return;  // headless: the registry still runs lines from standard input
    console->SetRunner([](const std::string& line) { DebugConsole::Execute(line); });
    console->SetCompleter(&DebugConsole::CommandsStartingWith);
}

void DebugConsoleWindow::OnDisable() {
    // Looked up again rather than remembered from OnEnable; with no console there is nothing to
    // undo.
    if (Engine::LogConsole* console = Engine::LogConsole::Current()) {
        console->SetRunner(nullptr);
        console->SetCompleter(nullptr);
        console->SetOpen(false);
    }
}

}  // namespace DInternal

void RegisterDebugConsoleWindowTypes() {
    Engine::Reflect::Component<DInternal::DebugConsoleWindow>("DebugConsoleWindow");
}
