#include "framework/core/console/debug_console.h"

#include <exception>
#include <sstream>

#include "engine/core/log.h"

namespace DInternal {

std::map<std::string, DebugConsole::Command, std::less<>>& DebugConsole::Commands() {
    static std::map<std::string, Command, std::less<>> commands;
    return commands;
}

void DebugConsole::Execute(std::string_view commandLine) {
    std::istringstream words{std::string(commandLine)};
    std::string name;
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
    if (arguments.size() != command.parameterCount) {
        Engine::Log::Warning("Console: \"{}\" takes {} argument(s), {} given", name,
                             command.parameterCount, arguments.size());
        return;
    }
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
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <>
std::optional<float> DebugConsole::Parse<float>(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <>
std::optional<bool> DebugConsole::Parse<bool>(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

template <>
std::optional<std::string> DebugConsole::Parse<std::string>(const std::string& text) {
    return text;
}

}  // namespace DInternal
