// The log console's model (what the window and standard input drive): the log it keeps, the
// command line's history and completion; and lines read from a pipe without waiting.
#include "engine/platform/log_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/nonblocking_line_reader.h"

namespace {

using Engine::LogConsole;

TEST(LogConsole, RunsLinesRemembersThemAndKeepsTheLog) {
    LogConsole console;
    EXPECT_EQ(LogConsole::Current(), &console);
    std::vector<std::string> ran;
    console.Submit("early");  // nothing to run it yet: refused, still remembered
    EXPECT_EQ(console.lines().back().level, Engine::LogLevel::Warning);
    console.SetRunner([&](const std::string& line) { ran.push_back(line); });
    console.Submit("  level 12 ");
    console.Submit("level 12");  // the same line twice is one history entry
    console.Submit("   ");
    console.Submit("addgems 50");
    EXPECT_EQ(ran, (std::vector<std::string>{"level 12", "level 12", "addgems 50"}));
    EXPECT_EQ(console.history(), (std::vector<std::string>{"early", "level 12", "addgems 50"}));
    EXPECT_EQ(console.lines()[console.lines().size() - 1].text, "> addgems 50");

    EXPECT_EQ(console.BrowseHistory(-1), "addgems 50");
    EXPECT_EQ(console.BrowseHistory(-1), "level 12");
    EXPECT_EQ(console.BrowseHistory(-1), "early");
    EXPECT_EQ(console.BrowseHistory(-1), "early");  // stays at the oldest
    EXPECT_EQ(console.BrowseHistory(+1), "level 12");
    EXPECT_EQ(console.BrowseHistory(+1), "addgems 50");
    EXPECT_EQ(console.BrowseHistory(+1), "");  // past the newest: a fresh line

    for (size_t i = 0; i < LogConsole::MAX_LINES + 20; ++i) Engine::Log::Info("line {}", i);
    EXPECT_EQ(console.lines().size(), LogConsole::MAX_LINES);
    EXPECT_EQ(console.lines().back().text, "line " + std::to_string(LogConsole::MAX_LINES + 19));
}

TEST(LogConsole, CompletesTheCommandNameAsFarAsTheCandidatesAgree) {
    LogConsole console;
    const std::vector<std::string> names = {"addgems", "adtest", "level", "setgems"};
    console.SetCompleter([&](std::string_view prefix) {
        std::vector<std::string> out;
        for (const auto& n : names)
            if (n.starts_with(prefix)) out.push_back(n);
        return out;
    });
    struct Case {
        const char* typed;
        const char* completed;
    };
    const Case cases[] = {
        {"le", "level "},       {"a", "ad"}, {"addg", "addgems "}, {"x", "x"},
        {"level 1", "level 1"},  // arguments are left alone
    };
    for (const Case& c : cases) EXPECT_EQ(console.Complete(c.typed), c.completed) << c.typed;
    EXPECT_EQ(console.lines().back().text, "addgems  adtest") << "the candidates are listed";
}

TEST(NonblockingLineReader, AnswersCompleteLinesAndNeverWaits) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Engine::NonblockingLineReader reader(fds[0]);
    EXPECT_TRUE(reader.Poll().empty());  // nothing written: answers at once
    const std::string first = "level 12\naddg";
    ASSERT_EQ(write(fds[1], first.data(), first.size()), ssize_t(first.size()));
    EXPECT_EQ(reader.Poll(), (std::vector<std::string>{"level 12"}));
    const std::string rest = "ems 50\r\n" + std::string(5000, 'x') + "\nwin";
    ASSERT_EQ(write(fds[1], rest.data(), rest.size()), ssize_t(rest.size()));
    EXPECT_EQ(reader.Poll(), (std::vector<std::string>{"addgems 50"}))
        << "the over-long line is dropped";
    EXPECT_FALSE(reader.closed());
    close(fds[1]);
    EXPECT_EQ(reader.Poll(), (std::vector<std::string>{"win"}));
    EXPECT_TRUE(reader.closed());
    close(fds[0]);
}

}  // namespace
