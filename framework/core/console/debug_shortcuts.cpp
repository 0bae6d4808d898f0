/*
 * Binds keys to console command lines or to actions and fires them from a per-frame poll. Both
 * lists sit in one Bindings object held in the world's state, so the static Add calls and every
 * component instance work on the same data. Add checks a key against both lists before appending,
 * which keeps a key in at most one binding. Update then walks the console list followed by the
 * action list, picks the main or shift variant, and runs a copy of it.
 */
#include "framework/core/console/debug_shortcuts.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/singleton/world_state.h"

namespace DInternal {

namespace {

bool IsShiftHeld() {
    return Engine::Input::GetKey(Engine::KeyCode::LeftShift) ||
           Engine::Input::GetKey(Engine::KeyCode::RightShift);
}

template <class T>
bool HasKey(const std::vector<DebugShortcuts::DebugShortcut<T>>& list, Engine::KeyCode key) {
    return std::any_of(list.begin(), list.end(), [key](const auto& s) { return s.key == key; });
}

// The binding's main command, or its shift command while shift is held; none when shift is
// held and the binding has no shift command.
template <class T>
const T* Chosen(const DebugShortcuts::DebugShortcut<T>& shortcut) {
    // The returned pointer leads into the list's own storage, so it holds only until the list
    // grows; Update copies the target before running it.
    if (!IsShiftHeld()) return &shortcut.command;
    return shortcut.hasShiftCommand ? &*shortcut.shiftCommand : nullptr;
}

}  // namespace

// Kept by the world, so a new world starts without the last one's bindings, with its own
// restart and UI switch keys.
struct DebugShortcuts::Bindings {
    // Filled directly, since Add would ask the world state for the very Bindings still being
    // built. R and U are therefore taken from the start: binding either to something else is
    // refused.
    Bindings() {
        console.emplace_back(Engine::KeyCode::R, "reset", std::nullopt, std::string());
        console.emplace_back(Engine::KeyCode::U, "toggleui", std::nullopt, std::string());
    }
    std::vector<DebugShortcut<std::string>> console;
    std::vector<DebugShortcut<Action>> actions;
};

std::vector<DebugShortcuts::DebugShortcut<std::string>>& DebugShortcuts::ConsoleList() {
    return Singleton::WorldState<Bindings>().console;
}

std::vector<DebugShortcuts::DebugShortcut<DebugShortcuts::Action>>& DebugShortcuts::ActionList() {
    return Singleton::WorldState<Bindings>().actions;
}

bool DebugShortcuts::HasConsoleShortcut(Engine::KeyCode key) {
    return HasKey(ConsoleList(), key);
}
bool DebugShortcuts::HasActionShortcut(Engine::KeyCode key) {
    return HasKey(ActionList(), key);
}

void DebugShortcuts::Add(Engine::KeyCode key, std::string consoleCommand,
                         std::optional<std::string> shiftCommand) {
    const char* name = Engine::KeyName(key);
    // The same binding again (a manager made anew) is already there.
    const bool same = std::any_of(ConsoleList().begin(), ConsoleList().end(), [&](const auto& s) {
        return s.key == key && s.command == consoleCommand && s.shiftCommand == shiftCommand;
    });
    // Has to come before the conflict checks, which would log an error for the repeat. Adding R
    // with "reset" again matches the seeded entry and ends here, while R with "reset" and a shift
    // command differs and is refused below.
    if (same) return;
    if (HasConsoleShortcut(key)) {
        Engine::Log::Error(
            "Key {} already is a console shortcut and command \"{}\" can't be attached to it", name,
            consoleCommand);
        return;
    }
    if (HasActionShortcut(key)) {
        Engine::Log::Error(
            "Key {} is registered as an action shortcut and console command \"{}\" can't be "
            "attached to it",
            name, consoleCommand);
        return;
    }
    ConsoleList().emplace_back(key, std::move(consoleCommand), std::move(shiftCommand),
                               std::string());
}

void DebugShortcuts::Add(Engine::KeyCode key, std::string description, Action action,
                         Action shiftAction) {
    const char* name = Engine::KeyName(key);
    // Actions get no test for an identical binding, because std::function objects can't be
    // compared; adding the same action twice logs this error and keeps the first.
    if (HasActionShortcut(key)) {
        Engine::Log::Error(
            "Key {} already is an action shortcut and the new action can't be attached to it",
            name);
        return;
    }
    if (HasConsoleShortcut(key)) {
        Engine::Log::Error(
            "Key {} is registered as a console shortcut and the new action shortcut can't be "
            "attached to it",
            name);
        return;
    }
    std::optional<Action> shift;
    // An empty function is stored as no shift action, so shift plus the key does nothing; calling
    // an empty std::function would throw.
    if (shiftAction) shift = std::move(shiftAction);
    ActionList().emplace_back(key, std::move(action), std::move(shift), std::move(description));
}

std::string DebugShortcuts::_GetHelpString() {
    std::string help;
    for (const auto& s : ConsoleList()) {
        help += Engine::KeyName(s.key);
        help += ": " + s.command;
        if (s.hasShiftCommand) help += " / " + *s.shiftCommand;
        help += "\n";
    }
    for (size_t i = 0; i < ActionList().size(); ++i) {
        // Console entries end with a newline but action entries are only separated by one, so the
        // text has no trailing newline once there is an action.
        if (i > 0) help += "\n";
        help += Engine::KeyName(ActionList()[i].key);
        help += ": " + ActionList()[i].description;
    }
    return help;
}

void DebugShortcuts::Update() {
    // Keys pressed while the console window is open belong to the command line: typing an "r"
    // there must not run "reset".
    if (DebugConsole::IsVisible()) return;
    // By index, copying only what fires: a command may add bindings while the lists are walked.
    for (size_t i = 0; i < ConsoleList().size(); ++i) {
        if (!Engine::Input::GetKeyDown(ConsoleList()[i].key)) continue;
        if (const std::string* line = Chosen(ConsoleList()[i]))
            DebugConsole::Execute(std::string(*line));
    }
    for (size_t i = 0; i < ActionList().size(); ++i) {
        if (!Engine::Input::GetKeyDown(ActionList()[i].key)) continue;
        // The temporary copy keeps the closure alive for the whole call, even if the action adds a
        // binding and the list moves its elements. The size is read anew on each pass, so such a
        // binding is reached in this same walk.
        if (const Action* action = Chosen(ActionList()[i])) Action{*action}();
    }
}

}  // namespace DInternal

void RegisterDebugShortcutsTypes() {
    Engine::Reflect::Component<DInternal::DebugShortcuts>("DebugShortcuts");
}
