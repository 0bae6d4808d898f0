/*
 * Keeps a table of text commands per world and runs the one that a typed line names. Awake()
 * queues Init(), which creates the console window and registers the built-in commands. Execute()
 * splits a line into a name and arguments, checks their count and calls the stored function. The
 * Parse specialisations turn argument text into typed values and answer nullopt for text that does
 * not fit.
 */
#include "framework/core/console/debug_console.h"

#include <exception>
#include <sstream>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/log_console.h"
#include "engine/render/camera.h"
#include "framework/core/console/debug_console_window.h"
#include "framework/core/singleton/world_state.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/ui_manager_base.h"

namespace DInternal {

void DebugConsole::Awake() {
    // The ResourceManager has to be there already: without it Init() is not queued, and neither
    // the window nor the built-in commands are set up.
    if (!ResourceManager::instance) {
        Engine::Log::Error("DebugConsole: no ResourceManager to run its start-up work");
        return;
    }
    ResourceManager::instance->AddToLoadingQueue(
        [self = Engine::Ref<DebugConsole>(this)] {
            // The queue may run this after the component has gone, so it holds a Ref and checks
            // it, not a bare this.
            if (self) self->Init();
        },
        "DebugConsole");
}

void DebugConsole::Init() {
    if (Engine::Node* window = Engine::Instantiate(consoleTemplate)) {
        window->SetName("Console");
        // Like the managers that made it, the console outlives the start-up scene.
        Engine::World::Current().DontDestroyOnLoad(window);
    }
    // Outside the condition, so the commands are registered even when the template gives no
    // window.
    RegisterCommands();
}

void DebugConsole::RegisterCommands() {
    AddCommand("reset", "Resets the scene", std::function<void()>(&DebugConsole::Reset));
    AddCommand("toggleui", "Toggles UI visibility", std::function<void()>(&DebugConsole::ToggleUi),
               "ui");
}

void DebugConsole::Reset() {
    SceneTransitionManager* transitions = SceneTransitionManager::instance.Get();
    // Not while a transition is under way: its routine would be cut short.
    if (!transitions || transitions->GetSceneLoadProgress() != 1.0f) return;
    transitions->RestartGameScene();
}

void DebugConsole::ToggleUi() {
    for (UiManagerBase* ui : Engine::World::Current().FindObjectsOfType<UiManagerBase>(true)) {
        // Each UI flips its own state, so if one is hidden while another shows, the command swaps
        // them.
        if (Engine::Camera* camera = ui->GetUiCamera()) {
            camera->SetEnabled(!camera->enabled());
        } else if (ui->canvas) {
            // A canvas drawn straight over the screen has no camera: it is switched itself.
            ui->canvas->SetEnabled(!ui->canvas->enabled());
        }
    }
}

bool DebugConsole::IsVisible() {
    const Engine::LogConsole* console = Engine::LogConsole::Current();
    return DebugConsoleWindow::instance && console && console->IsOpen();
}

void DebugConsole::Show() {
    Engine::LogConsole* console = Engine::LogConsole::Current();
    if (DebugConsoleWindow::instance && console) console->SetOpen(true);
}

std::vector<std::string> DebugConsole::CommandsStartingWith(std::string_view prefix) {
    std::vector<std::string> names;
    // The map is sorted, so names with a common prefix lie together: start at the first name not
    // below the prefix and stop at the first that does not match. "re" finds "reset", and an empty
    // prefix lists all the names.
    for (auto it = Commands().lower_bound(prefix);
         it != Commands().end() && std::string_view(it->first).starts_with(prefix); ++it)
        names.push_back(it->first);
    return names;
}

// std::less<> lets the map be searched with a string_view, without building a string for each
// lookup.
std::map<std::string, DebugConsole::Command, std::less<>>& DebugConsole::Commands() {
    struct Registry {
        std::map<std::string, Command, std::less<>> commands;
    };
    return Singleton::WorldState<Registry>().commands;
}

void DebugConsole::Execute(std::string_view commandLine) {
    std::istringstream words{std::string(commandLine)};
    std::string name;
    // A blank line is ignored silently. Words are split at white space with no quoting, so an
    // argument cannot contain a space.
    if (!(words >> name)) return;
    std::vector<std::string> arguments;
    for (std::string word; words >> word;) arguments.push_back(std::move(word));

    auto& commands = Commands();
    const auto it = commands.find(name);
    if (it == commands.end()) {
        Engine::Log::Warning("Console: unknown command \"{}\"", name);
        return;
    }
    // Copied, so a command that registers commands does not pull the function from under itself.
    const Command command = it->second;
    // Checked before the call, so run() gets exactly as many arguments as the command declares.
    if (arguments.size() != command.parameterCount) {
        Engine::Log::Warning("Console: \"{}\" takes {} argument(s), {} given", name,
                             command.parameterCount, arguments.size());
        return;
    }
    // A false return means the arguments were refused; an exception means the command itself
    // failed. Both end in the log and do not reach the caller.
    try {
        if (!command.run(arguments))
            Engine::Log::Warning("Console: bad arguments for \"{}\": \"{}\"", name, commandLine);
    } catch (const std::exception& e) {
        Engine::Log::Exception("Console: \"{}\" failed: {}", name, e.what());
    } catch (...) {
        Engine::Log::Exception("Console: \"{}\" failed", name);
    }
}

template <>
std::optional<int32_t> DebugConsole::Parse<int32_t>(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12" gives 12, "12x" stops at the x and is refused, and
    // 3000000000 is refused as out of range.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <>
std::optional<float> DebugConsole::Parse<float>(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    // std::from_chars ignores the locale, so the decimal separator is a point on every system.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <>
std::optional<bool> DebugConsole::Parse<bool>(const std::string& text) {
    // Case matters: "True" is refused.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

template <>
std::optional<std::string> DebugConsole::Parse<std::string>(const std::string& text) {
    return text;
}

}  // namespace DInternal

void RegisterDebugConsoleTypes() {
    Engine::Reflect::Component<DInternal::DebugConsole>("DebugConsole")
        .Field("consoleTemplate", &DInternal::DebugConsole::consoleTemplate);
}
