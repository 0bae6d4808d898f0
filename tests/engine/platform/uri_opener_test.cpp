#include "engine/platform/uri_opener.h"

#include <gtest/gtest.h>

#include <string>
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
    opener.SetAllowedSchemes({"HTTPS", "instagram"});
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
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(opener.Open(c.uri), c.opened) << c.uri;
        if (c.opened) expected.emplace_back(c.uri);
    }
    EXPECT_EQ(opener.opened(), expected);
    EXPECT_TRUE(tw.log().Contains("Refused to open the URI \"file:///etc/passwd\""));
}

TEST(UriOpener, AFailedHandOverIsReportedAndTheDefaultAllowsOnlyHttps) {
    Engine::FakeUriOpener opener;
    EXPECT_EQ(opener.allowedSchemes(), std::vector<std::string>{"https"});
    opener.succeed = false;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_EQ(opener.opened().size(), 1u);
}

TEST(UriOpener, ThePlatformSlotAnswersTheInstalledOpener) {
    Engine::FakeUriOpener opener;
    Engine::Platform::SetUriOpener(&opener);
    EXPECT_EQ(&Engine::Platform::uriOpener(), &opener);
    Engine::Platform::SetUriOpener(nullptr);
    EXPECT_NE(&Engine::Platform::uriOpener(), &opener);
}

}  // namespace
