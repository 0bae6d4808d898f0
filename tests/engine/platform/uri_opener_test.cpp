/*
 * Checks which URIs may be handed to the desktop and how the hand-over happens. Open first tests
 * the scheme and the characters, and only a URI that passes reaches the opener; the fake records
 * it, and the spawning one starts a program with it. Folders take a separate path that builds a
 * file URI itself, without the scheme list. The platform slot holds a plain pointer to the
 * installed opener.
 */
#include "engine/platform/uri_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/platform.h"
#include "tests/support/test_world.h"

namespace {

struct Case {
    const char* uri;
    bool opened;
};

TEST(UriOpener, OpensOnlyWellFormedUrisOfAllowedSchemes) {
    ::Test::TestWorld tw;
    Engine::FakeUriOpener opener;
    // The setting is in upper case on purpose: schemes compare without regard to case, both here
    // and in the URI.
    opener.SetAllowedSchemes({"HTTPS", "instagram"});
    // The same accented letter appears twice: percent-encoded as %C3%A9 it passes, as raw bytes it
    // is refused.
    const std::vector<Case> cases = {
        {"https://example.com/profile", true},
        {"HTTPS://example.com/", true},
        {"instagram://user?username=someone", true},
        {"http://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n; rm -rf ~", false},
        {"://nothing", false},
        {"no scheme at all", false},
        {"", false},
        {"1https://example.com", false},
        {"https://example.com/\"onmouseover", false},
        {"https://example.com/it's", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/<script>", false},
        {"https://example.com/%C3%A9?q=1&r=(2);s=$t", true},
        {"https://example.com/\xc3\xa9", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(opener.Open(c.uri), c.opened) << c.uri;
        if (c.opened) expected.emplace_back(c.uri);
    }
    // Equality of the whole list, order included, shows that a refused URI never reached the
    // hand-over.
    EXPECT_EQ(opener.opened(), expected);
    EXPECT_TRUE(tw.log().Contains("Refused to open the URI \"file:///etc/passwd\""));
}

TEST(UriOpener, AFailedHandOverIsReportedAndTheDefaultAllowsOnlyHttps) {
    Engine::FakeUriOpener opener;
    EXPECT_EQ(opener.allowedSchemes(), std::vector<std::string>{"https"});
    opener.succeed = false;
    EXPECT_FALSE(opener.Open("https://example.com"));
    // The URI is recorded although Open answered false, because it passed the checks and only the
    // hand-over failed.
    EXPECT_EQ(opener.opened().size(), 1u);
}

TEST(UriOpener, ThePlatformSlotAnswersTheInstalledOpener) {
    Engine::FakeUriOpener opener;
    Engine::Platform::SetUriOpener(&opener);
    EXPECT_EQ(&Engine::Platform::uriOpener(), &opener);
    // The local opener is about to go out of scope, so the slot has to let go of it first.
    Engine::Platform::SetUriOpener(nullptr);
    EXPECT_NE(&Engine::Platform::uriOpener(), &opener);
}

TEST(UriOpener, AFolderOpensAsAnEncodedFileUriAndOnlyWhenItExists) {
    ::Test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "Share it" / "a&b";
    std::filesystem::create_directories(folder);
    Engine::FakeUriOpener opener;  // https only: a folder needs no scheme setting
    EXPECT_TRUE(opener.OpenFolder(folder));
    EXPECT_FALSE(opener.OpenFolder(dir.path() / "missing"));
    ASSERT_EQ(opener.opened().size(), 1u);
    // The temporary directory may lie behind a symbolic link, so the expected URI starts from the
    // resolved path.
    const std::string canonical = std::filesystem::canonical(dir.path()).string();
    // The space becomes %20 and the ampersand %26, while the slashes between folders stay as they
    // are.
    EXPECT_EQ(opener.opened()[0], "file://" + canonical + "/Share%20it/a%26b");
}

// The opener program gets the URI as its one argument, as it stands: no shell reads it.
TEST(SpawnUriOpener, StartsTheProgramWithTheUriAsItsOnlyArgument) {
    ::Test::TestWorld tw;
    ::Test::TempDir dir;
    const std::filesystem::path script = dir.path() / "opener";
    const std::filesystem::path out = dir.path() / "args";
    // The script writes the argument count and the first argument to a side file and then renames
    // it, so the result file appears only when complete. The unnamed stream closes at the end of
    // the statement, before the script is run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string()
                          << ".tmp\" && mv \"" << out.string() << ".tmp\" \"" << out.string()
                          << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Engine::SpawnUriOpener opener(script.string());
    // A shell would split this at & and ; and expand $(id), so getting it back unchanged proves
    // that none was involved.
    const std::string shellish = "https://example.com/?a=1&b=$(id);c=*";
    ASSERT_TRUE(opener.Open(shellish));
    // Reap answers how many started programs are still running. The wait gives up after 500 rounds
    // of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && opener.Reap() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(opener.Reap(), 0u);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + shellish + "\n");

    Engine::SpawnUriOpener missing((dir.path() / "no-such-opener").string());
    // A program that cannot be started is noticed within Open itself, which answers false and logs
    // a warning.
    EXPECT_FALSE(missing.Open("https://example.com/"));
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Warning, "could not be started"));
}

}  // namespace
