/*
 * Feeds a queue of console lines to the game from a routine on a persistent node. Update adds
 * typed lines at the back while Run takes them from the front, so lines given at attach time run
 * before typed ones. Run also decides when an empty queue means waiting, stopping quietly or
 * quitting the application.
 */
#include "app/console_script.h"

#include <functional>

#include "engine/platform/application.h"
#include "engine/platform/log_console.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/save/game_save_manager.h"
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

// Only queues what has arrived; running the lines is left to Run, which keeps them spaced out.
void ConsoleScript::Update() {
    if (!input) return;
    for (std::string& line : input->Poll()) lines.push_back(std::move(line));
}

Engine::Routine ConsoleScript::Run() {
    // Lines may call on the main UI manager, so none runs before it exists.
    co_await Engine::Until([] { return UiManagerBase::main.Get() != nullptr; });
    while (true) {
        if (lines.empty()) {
            // An open input may still bring lines, so look again next frame rather than finish.
            if (input && !input->closed()) {
                co_await Engine::NextFrame();
                continue;
            }
            // Without an input or a request to quit, the routine ends and the game plays on. A
            // closed input goes on to quit even when quitWhenDone is false.
            if (!input && !quitWhenDone) co_return;
            // The last line's restart or menu settles, as the others did, and what it saved
            // is written, before the end.
            co_await Engine::RealSeconds(LINE_INTERVAL);
            // Waits for both an empty queue and no write in progress, since a save taken off the
            // queue may still be on its way to disk. Having no save manager counts as done.
            co_await Engine::Until([] {
                const auto* saves = Internal::GameSaveManager::instance.Get();
                return !saves || (saves->queue().empty() && !saves->writing());
            });
            Engine::Application::Quit();
            co_return;
        }
        co_await Engine::RealSeconds(LINE_INTERVAL);
        // Through the window's console when there is one, so the line shows there as typed.
        Engine::LogConsole* console = Engine::LogConsole::Current();
        if (console && console->HasRunner()) {
            console->Submit(lines.front());
        } else {
            Engine::Log::Info("console: {}", lines.front());
            DInternal::DebugConsole::Execute(lines.front());
        }
        // Removed only after it ran, because the calls above use the front element in place.
        lines.pop_front();
    }
}

void AttachConsoleScript(const std::vector<std::string>& lines, int inputFd, bool quitWhenDone) {
    if (lines.empty() && inputFd < 0 && !quitWhenDone) return;
    Engine::World& world = Engine::World::Current();
    Engine::Node* node = world.CreateNode("ConsoleScript");
    world.DontDestroyOnLoad(node);
    auto* script = node->AddComponent<ConsoleScript>();
    script->lines.assign(lines.begin(), lines.end());
    script->quitWhenDone = quitWhenDone;
    if (inputFd >= 0) script->input = std::make_unique<Engine::NonblockingLineReader>(inputFd);
}

}  // namespace Racer
