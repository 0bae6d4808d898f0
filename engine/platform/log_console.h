#pragma once
// The in-game log console: the log's recent lines, a command line with its history and
// completion, and whether its window is open. The window (or standard input) feeds it lines;
// whoever owns the commands installs the runner and the completer. One is current at a time,
// like the render system; without one there is no console and nothing is open.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"

namespace Engine {

class LogConsole final : public LogSink {
  public:
    static constexpr size_t MAX_LINES = 500;
    static constexpr size_t MAX_HISTORY = 100;

    struct Line {
        LogLevel level;
        std::string text;
    };
    using Runner = std::function<void(const std::string& line)>;
    // Every command name that starts with the given prefix.
    using Completer = std::function<std::vector<std::string>(std::string_view prefix)>;

    LogConsole();
    ~LogConsole() override;
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    static LogConsole* Current();

    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    void Toggle() { open_ = !open_; }
    KeyCode toggleKey = KeyCode::BackQuote;

    void SetRunner(Runner runner) { runner_ = std::move(runner); }
    void SetCompleter(Completer completer) { completer_ = std::move(completer); }
    bool HasRunner() const { return static_cast<bool>(runner_); }

    // Echoes the line, remembers it and runs it; an empty line does nothing. Without a runner
    // the line is refused with a warning.
    void Submit(std::string_view line);
    // The line with its first word completed as far as the candidates agree; when several
    // remain they are listed in the log.
    std::string Complete(std::string_view line);
    // Walks the history: -1 older, +1 newer; answers the line to show (empty past the newest).
    std::string BrowseHistory(int direction);

    const std::deque<Line>& lines() const { return lines_; }
    const std::vector<std::string>& history() const { return history_; }

    void Write(LogLevel level, std::string_view message) override;

  private:
    std::deque<Line> lines_;
    std::vector<std::string> history_;
    size_t historyCursor_ = 0;  // history_.size() means "the new line"
    Runner runner_;
    Completer completer_;
    bool open_ = false;
    LogConsole* previous_ = nullptr;
};

}  // namespace Engine
