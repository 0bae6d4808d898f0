/*
 * Collects log lines through its sink registration and passes typed lines to the installed runner.
 * Submit, Complete and BrowseHistory share the history and its cursor or the installed callbacks.
 * Each console remembers the one that was current before it and restores it on destruction, so
 * nested consoles must go in reverse order of creation.
 */
#include "engine/platform/log_console.h"

#include <algorithm>

namespace Engine {

namespace {
LogConsole* g_current = nullptr;

std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}
}  // namespace

LogConsole::LogConsole() : previous_(g_current) {
    g_current = this;
    Log::AddSink(this);
}

LogConsole::~LogConsole() {
    Log::RemoveSink(this);
    if (g_current == this) g_current = previous_;
}

LogConsole* LogConsole::Current() {
    return g_current;
}

void LogConsole::Write(LogLevel level, std::string_view message) {
    lines_.push_back({level, std::string(message)});
    if (lines_.size() > MAX_LINES) lines_.pop_front();
}

void LogConsole::Submit(std::string_view line) {
    const std::string text(Trimmed(line));
    // Even a blank line ends browsing and puts the cursor back on the new line.
    historyCursor_ = history_.size();
    if (text.empty()) return;
    // Only an immediate repeat is skipped; an older duplicate is stored again.
    if (history_.empty() || history_.back() != text) history_.push_back(text);
    if (history_.size() > MAX_HISTORY) history_.erase(history_.begin());
    // Set again because the push and the trim may have changed the size.
    historyCursor_ = history_.size();
    Log::Info("> {}", text);
    if (!runner_) {
        Log::Warning("Console: no commands are available yet");
        return;
    }
    runner_(text);
}

std::string LogConsole::Complete(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    // Only the command name completes; its arguments are the user's.
    if (!completer_ || trimmed.find(' ') != std::string_view::npos) return std::string(line);
    const std::vector<std::string> names = completer_(trimmed);
    if (names.empty()) return std::string(line);
    // Starts from the first name and cuts it at the first difference with each other one: "load"
    // and "log" leave "lo".
    std::string common = names.front();
    for (const std::string& name : names) {
        const auto mismatch = std::mismatch(common.begin(), common.end(), name.begin(), name.end());
        common.erase(mismatch.first, common.end());
    }
    // A sole candidate is complete, so a space follows, ready for arguments.
    if (names.size() == 1) return common + " ";
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : "  ") + name;
    Log::Info("{}", list);
    return common;
}

std::string LogConsole::BrowseHistory(int direction) {
    if (history_.empty()) return {};
    // Stops at the oldest line, so going further back keeps answering that one.
    if (direction < 0 && historyCursor_ > 0) --historyCursor_;
    if (direction > 0 && historyCursor_ < history_.size()) ++historyCursor_;
    return historyCursor_ < history_.size() ? history_[historyCursor_] : std::string();
}

}  // namespace Engine
