#pragma once
// Keyboard shortcuts for developers: a key (and optionally shift + the key) bound to a console
// command line or to an action. A key holds one binding across both lists; the first binding
// wins and later ones are refused with an error. The component checks the keys every frame
// unless the console window is open; the bindings themselves are shared by every instance.
// Binding a key again to the very same command lines changes nothing and is no conflict.
//
//   DInternal::DebugShortcuts::Add(Engine::KeyCode::G, "addgems 1000", "spendgems 1000");
//
// An action must check the lifetime of whatever it touches: the bindings outlive worlds.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"

namespace DInternal {

class DebugShortcuts final : public Engine::Component {
  public:
    template <class T>
    struct DebugShortcut {
        DebugShortcut(Engine::KeyCode key, T command, std::optional<T> shiftCommand,
                      std::string description)
            : key(key),
              command(std::move(command)),
              shiftCommand(std::move(shiftCommand)),
              description(std::move(description)),
              hasShiftCommand(this->shiftCommand.has_value()) {}
        Engine::KeyCode key;
        T command;
        std::optional<T> shiftCommand;
        std::string description;
        bool hasShiftCommand = false;
    };
    using Action = std::function<void()>;

    static void Add(Engine::KeyCode key, std::string consoleCommand,
                    std::optional<std::string> shiftCommand = std::nullopt);
    static void Add(Engine::KeyCode key, std::string description, Action action,
                    Action shiftAction = nullptr);
    static std::string _GetHelpString();

    // The current world's bindings.
    static const std::vector<DebugShortcut<std::string>>& ConsoleShortcuts() {
        return ConsoleList();
    }
    static const std::vector<DebugShortcut<Action>>& ActionShortcuts() { return ActionList(); }

    void Update() override;

  private:
    static bool HasConsoleShortcut(Engine::KeyCode key);
    static bool HasActionShortcut(Engine::KeyCode key);

    struct Bindings;
    static std::vector<DebugShortcut<std::string>>& ConsoleList();
    static std::vector<DebugShortcut<Action>>& ActionList();
};

}  // namespace DInternal
