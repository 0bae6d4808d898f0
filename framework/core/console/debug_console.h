#pragma once
// The developer console: commands by name with typed arguments, run from a typed command
// line (the engine's log console window, standard input or a shortcut). The component puts the
// console's window in place during start-up (the template `consoleTemplate`, named "Console")
// and registers "reset" and "toggleui"; the registry itself works without it.
//
//   DInternal::DebugConsole::AddCommand("addgems", "Adds the desired amount of gems",
//       std::function<void(int32_t)>([](int32_t n) { ... }), "progression");
//   DInternal::DebugConsole::Execute("addgems 1000");
//
// The commands belong to the current world, so a new world starts with none but its own
// managers'; a command registered again under the same name replaces the old one. Arguments are
// int32, float, bool or string; a line that names no command or whose arguments do not parse is
// logged and runs nothing.
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"

namespace DInternal {

class DebugConsole final : public Engine::Component {
  public:
    // The console window's template; without one there is no window to open.
    Engine::TemplateRef consoleTemplate;

    void Awake() override;

    struct Command {
        std::string description;
        std::string namespaceName;
        size_t parameterCount = 0;
        std::function<bool(const std::vector<std::string>& arguments)> run;  // false: bad arguments
    };

    template <class... Args>
    static void AddCommand(std::string_view command, std::string_view description,
                           std::function<void(Args...)> method,
                           std::string_view namespaceName = "") {
        Command entry{std::string(description), std::string(namespaceName), sizeof...(Args),
                      [method = std::move(method)](const std::vector<std::string>& arguments) {
                          return Invoke<Args...>(method, arguments,
                                                 std::index_sequence_for<Args...>{});
                      }};
        Commands()[std::string(command)] = std::move(entry);
    }

    // Runs one command line as if typed.
    static void Execute(std::string_view commandLine);
    // True when the console window exists and is open.
    static bool IsVisible();
    // Opens the console window, when there is one.
    static void Show();
    // Command names starting with the prefix, in order.
    static std::vector<std::string> CommandsStartingWith(std::string_view prefix);

    static const std::map<std::string, Command, std::less<>>& GetCommands() { return Commands(); }

  private:
    void Init();
    static void RegisterCommands();
    static void Reset();
    static void ToggleUi();

    static std::map<std::string, Command, std::less<>>& Commands();

    template <class T>
    static std::optional<T> Parse(const std::string& text);

    template <class... Args, size_t... I>
    static bool Invoke(const std::function<void(Args...)>& method,
                       const std::vector<std::string>& arguments, std::index_sequence<I...>) {
        std::tuple<std::optional<std::decay_t<Args>>...> parsed{
            Parse<std::decay_t<Args>>(arguments[I])...};
        if (!(std::get<I>(parsed).has_value() && ...)) return false;
        method(std::move(*std::get<I>(parsed))...);
        return true;
    }
};

template <>
std::optional<int32_t> DebugConsole::Parse<int32_t>(const std::string& text);
template <>
std::optional<float> DebugConsole::Parse<float>(const std::string& text);
template <>
std::optional<bool> DebugConsole::Parse<bool>(const std::string& text);
template <>
std::optional<std::string> DebugConsole::Parse<std::string>(const std::string& text);

}  // namespace DInternal
