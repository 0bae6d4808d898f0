// The developer command registry and key shortcuts: typed arguments, refused lines, the
// binding conflicts and their texts, shift, and the help text.
#include "framework/core/console/debug_console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/console/debug_shortcuts.h"
#include "tests/support/test_world.h"

namespace {

using DInternal::DebugConsole;
using DInternal::DebugShortcuts;
using Engine::KeyCode;

TEST(DebugConsole, ParsesTypedArgumentsAndRefusesBadLines) {
    ::Test::TestWorld tw;
    // The registry keeps the handlers, so they share ownership of the results instead of referring
    // to a local of the test.
    auto calls = std::make_shared<std::vector<std::string>>();
    // The parameter types of the std::function decide how each word is read. std::to_string writes
    // six decimals, which is why 2.5 comes back as 2.500000.
    DebugConsole::AddCommand("test.echo", "Echoes",
                             std::function<void(int32_t, float, bool, std::string)>(
                                 [calls](int32_t i, float f, bool b, std::string s) {
                                     calls->push_back(std::to_string(i) + "|" + std::to_string(f) +
                                                      "|" + (b ? "y" : "n") + "|" + s);
                                 }),
                             "test");
    // Extra spaces before, between and after the words are skipped.
    DebugConsole::Execute("  test.echo  -7 2.5 true word ");
    ASSERT_EQ(*calls, (std::vector<std::string>{"-7|2.500000|y|word"}));

    // In order: an argument is missing, x is not a number, maybe is not a bool, 99999999999 is
    // above the int32_t limit of 2147483647, 1- has a character left over, and the last command
    // does not exist.
    const char* refused[] = {"test.echo 1 2 true",    "test.echo x 2 true w",
                             "test.echo 1 2 maybe w", "test.echo 99999999999 2 true w",
                             "test.echo 1- 2 true w", "test.nothing 1"};
    for (const char* line : refused) DebugConsole::Execute(line);
    // Still the single call from the good line: a bad argument stops the command before its
    // handler runs. Each refused line logs exactly one warning.
    EXPECT_EQ(calls->size(), 1u);
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Warning), std::size(refused));
    DebugConsole::Execute("   ");  // an empty line is nothing
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Warning), std::size(refused));
}

TEST(DebugConsole, TakesUpToFiveArgumentsAndNamesTheCountWhenItIsWrong) {
    ::Test::TestWorld tw;
    auto sum = std::make_shared<int>(0);
    DebugConsole::AddCommand("test.five", "Adds five",
                             std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t)>(
                                 [sum](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
                                     *sum = a + b + c + d + e;
                                 }));
    DebugConsole::Execute("test.five 1 2 3 4 5");
    EXPECT_EQ(*sum, 15);
    // One argument too many is refused, not cut off, and the warning gives both counts.
    DebugConsole::Execute("test.five 1 2 3 4 5 6");
    EXPECT_TRUE(
        tw.log().Contains(Engine::LogLevel::Warning, "\"test.five\" takes 5 argument(s), 6 given"));
    EXPECT_EQ(DebugConsole::CommandsStartingWith("test.fi"), std::vector<std::string>{"test.five"});
}

TEST(DebugConsole, ARegisteredAgainCommandReplacesTheOldAndAThrowingOneIsLogged) {
    ::Test::TestWorld tw;
    auto which = std::make_shared<int>(0);
    DebugConsole::AddCommand("test.twice", "", std::function<void()>([which] { *which = 1; }));
    // Adding a name again is allowed, and the newer handler takes its place.
    DebugConsole::AddCommand("test.twice", "", std::function<void()>([which] { *which = 2; }));
    DebugConsole::Execute("test.twice");
    EXPECT_EQ(*which, 2);
    DebugConsole::AddCommand("test.throws", "",
                             std::function<void()>([] { throw std::runtime_error("boom"); }));
    // Execute catches the exception and logs it with its text, so a failing command does not bring
    // down the caller.
    DebugConsole::Execute("test.throws");
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Exception, "boom"));
}

TEST(DebugConsole, ANewWorldStartsWithoutTheCommandsOfTheOneBefore) {
    auto runs = std::make_shared<int>(0);
    {
        ::Test::TestWorld first;
        DebugConsole::AddCommand("test.old", "", std::function<void()>([runs] { ++*runs; }));
        DebugConsole::Execute("test.old");
    }
    ::Test::TestWorld second;
    EXPECT_FALSE(DebugConsole::GetCommands().contains("test.old"));
    DebugConsole::Execute("test.old");
    EXPECT_EQ(*runs, 1);
    EXPECT_TRUE(second.log().Contains(Engine::LogLevel::Warning, "test.old"));
}

TEST(DebugShortcuts, TheFirstBindingOfAKeyWinsWithTheseTexts) {
    ::Test::TestWorld tw;
    // F1 is taken by a console command and F2 by an action. The four calls that try to put
    // something else on them are refused, each with its own text, and the first binding stays.
    DebugShortcuts::Add(KeyCode::F1, "test.first");
    DebugShortcuts::Add(KeyCode::F1, "test.second");
    DebugShortcuts::Add(KeyCode::F1, "Second action", [] {});
    DebugShortcuts::Add(KeyCode::F2, "First action", [] {});
    DebugShortcuts::Add(KeyCode::F2, "Again", [] {});
    DebugShortcuts::Add(KeyCode::F2, "test.line");
    DebugShortcuts::Add(KeyCode::F1, "test.first");  // the same binding again is no conflict
    const std::vector<std::string> expected = {
        "Key F1 already is a console shortcut and command \"test.second\" can't be attached to it",
        "Key F1 is registered as a console shortcut and the new action shortcut can't be attached "
        "to it",
        "Key F2 already is an action shortcut and the new action can't be attached to it",
        "Key F2 is registered as an action shortcut and console command \"test.line\" can't be "
        "attached to it",
    };
    // The sizes must match before the loop indexes the log. Four entries also prove that the
    // repeated F1 binding logged nothing.
    ASSERT_EQ(tw.log().entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tw.log().entries[i].level, Engine::LogLevel::Error);
        EXPECT_EQ(tw.log().entries[i].message, expected[i]);
    }
    const std::string help = DebugShortcuts::_GetHelpString();
    // The help lists the bindings that won. Console lines end with a line break, but the text as a
    // whole does not.
    EXPECT_NE(help.find("F1: test.first\n"), std::string::npos);
    EXPECT_NE(help.find("F2: First action"), std::string::npos);
    EXPECT_NE(help.back(), '\n') << "no line break after the last action";
}

TEST(DebugShortcuts, ShiftRunsTheShiftCommandOrNothing) {
    ::Test::TestWorld tw;
    auto ran = std::make_shared<std::vector<std::string>>();
    // One command serves several keys. The word after its name on each shortcut line tells which
    // binding ran.
    DebugConsole::AddCommand("test.key", "", std::function<void(std::string)>([ran](std::string s) {
                                 ran->push_back(s);
                             }));
    // The optional third argument is the line to run with shift held. F6 has none, and F7 does the
    // same with functions instead of command lines.
    DebugShortcuts::Add(KeyCode::F5, "test.key plain", "test.key shifted");
    DebugShortcuts::Add(KeyCode::F6, "test.key alone");
    DebugShortcuts::Add(
        KeyCode::F7, "Act", [ran] { ran->push_back("act"); },
        [ran] { ran->push_back("shift act"); });
    tw.world().CreateNode("Shortcuts")->AddComponent<DebugShortcuts>();
    EXPECT_NE(DebugShortcuts::_GetHelpString().find("F5: test.key plain / test.key shifted\n"),
              std::string::npos);

    for (KeyCode key : {KeyCode::F5, KeyCode::F6, KeyCode::F7}) tw.PressKey(key);
    // Shift goes down and is not released, so it is held for the whole second round. The step lets
    // the input take effect before the next key.
    tw.world().input().QueueKeyDown(KeyCode::LeftShift);
    tw.Step();
    for (KeyCode key : {KeyCode::F5, KeyCode::F6, KeyCode::F7}) tw.PressKey(key);
    // Three entries from the first round and only two from the second: with shift held, F6 runs
    // nothing and does not fall back to its plain command.
    EXPECT_EQ(*ran, (std::vector<std::string>{"plain", "alone", "act", "shifted", "shift act"}));
}

}  // namespace
