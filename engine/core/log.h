/*
 * Declares the static entry points that all lead to Log::Write, the sink interface it feeds, and a
 * sink that stores messages for later queries. Each level has a plain overload and a formatting
 * one. Log keeps bare sink pointers and does not own them, so a sink must be removed before it is
 * destroyed.
 */
#pragma once
// The engine log: one place every message goes, with levels and pluggable sinks.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The order is used: the console threshold compares levels with >=, so a new level must sit at its
// rank.
enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

const char* ToString(LogLevel level);

class LogSink {
  public:
    virtual ~LogSink() = default;
    // The text may belong to a temporary string that dies when the call returns, so a sink that
    // keeps it must copy it.
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }
    static void Exception(std::string_view m) { Write(LogLevel::Exception, m); }

    // Requiring at least one argument leaves a lone string to the plain overload, where braces are
    // ordinary text: Info("{x}") logs {x} as it stands.
    template <class A0, class... A>
    static void Info(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A>
    static void Warning(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A>
    static void Error(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A>
    static void Exception(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Exception, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Messages below this level are not printed to the console (sinks see everything).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel consoleLevel();
};

// Collects every message while alive; tests read it.
class LogCapture final : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    // Registration lasts exactly as long as the object, so messages written before it was built
    // are not in entries.
    LogCapture() { Log::AddSink(this); }
    ~LogCapture() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view message) override {
        entries.push_back({level, std::string(message)});
    }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }
    std::vector<Entry> entries;
};

}  // namespace Engine
