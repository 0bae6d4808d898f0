/*
 * Checks the text form of analytics events by parsing it back with a JSON library, so the tests
 * pin what a reader gets and not which escapes were chosen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"

// Each byte that cannot be part of valid UTF-8 becomes its own U+FFFD: the cut sequence \xe2\x82
// gives two, the encoded surrogate three.
TEST(AnalyticsJsonLine, TextsAreEscapedAndBadUtf8Replaced) {
    const struct {
        std::string text;
        std::string read;
    } cases[] = {
        {"plain", "plain"},
        {"quote \" back \\ slash", "quote \" back \\ slash"},
        {"tab\tnew\nline\x01", "tab\tnew\nline\x01"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
        {"lone \xff byte", "lone \xef\xbf\xbd byte"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        std::string out;
        Engine::AppendJsonString(out, c.text);
        EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), c.read) << out;
    }
}

TEST(AnalyticsJsonLine, NumbersThatJsonCannotHoldAreNull) {
    std::string out;
    // The event is formatted without going through a facility, so nothing has stamped it: the time
    // reads as the epoch and the dimensions are empty.
    Engine::AppendAnalyticsJsonLine(
        out, Engine::AnalyticsEvent::Design("A", std::numeric_limits<float>::infinity()), {});
    ASSERT_EQ(out.back(), '\n');
    const auto line = nlohmann::json::parse(out);
    EXPECT_TRUE(line["value"].is_null());
    EXPECT_EQ(line["time"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(line["dimensions"], nlohmann::json::parse(R"(["","",""])"));
}
