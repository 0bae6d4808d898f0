/*
 * Sends each message to stderr, if its level passes the console threshold, and then to every
 * registered sink whatever the level. The sink list and the threshold are shared by the whole
 * process. LogCapture's queries scan its stored entries from the start on each call.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
// A function's static is built on first use, so logging works even from another file's static
// initialiser.
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}
LogLevel& ConsoleLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level >= ConsoleLevel()) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                     message.data());
    }
    // A sink may remove itself while being written to.
    auto sinks = Sinks();
    // Sinks run in the order they were added; one added during this loop first sees the next
    // message.
    for (LogSink* sink : sinks) sink->Write(level, message);
}

void Log::AddSink(LogSink* sink) {
    Sinks().push_back(sink);
}
void Log::RemoveSink(LogSink* sink) {
    // Removes every entry for this sink; an unknown one changes nothing.
    std::erase(Sinks(), sink);
}
void Log::SetConsoleLevel(LogLevel level) {
    ConsoleLevel() = level;
}
LogLevel Log::consoleLevel() {
    return ConsoleLevel();
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                             [&](const Entry& e) { return e.level == level; }));
}

}  // namespace Engine
