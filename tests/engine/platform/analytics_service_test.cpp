/*
 * Exercises the analytics facility from event to log file, with the file writes held back by a
 * manual writer. Send checks and buffers an event, the next Poll hands the buffer to the writer,
 * and the line reaches the disk when CompleteAll runs the pending writes, so reading the file
 * earlier shows nothing. Other tests cover refused values, failed writes, log rotation, remote
 * values and the platform slot. The test world supplies the data folder and captures the warnings
 * that several tests look for.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

namespace {

using Engine::AnalyticsEvent;

// A missing file gives an empty list, while a line that is not whole JSON makes parse throw and so
// fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// facility opens it.
void WriteText(const std::filesystem::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Only the first dimension has values here. Gem is the one declared currency and Default the one
// declared item type, which is what the refusal test relies on.
Engine::AnalyticsSettings Declared() {
    Engine::AnalyticsSettings s;
    s.customDimensionValues[0] = {"Group_01", "Group_02"};
    s.resourceCurrencies = {"Gem"};
    s.resourceItemTypes = {"Default"};
    return s;
}

// Fixes the local time for one scope. The clock is a member, so it exists before the constructor
// body passes its address on, and it is destroyed only after the destructor body has cleared the
// slot.
class LocalClockOverride {
  public:
    LocalClockOverride() { Engine::Platform::SetLocalClock(&clock); }
    ~LocalClockOverride() { Engine::Platform::SetLocalClock(nullptr); }
    Engine::FakeLocalClock clock{Engine::LocalDateTime::FromCivil(2026, 1, 31, 18, 5, 2)};
};

}  // namespace

TEST(AnalyticsFacility, WritesOneStampedLinePerEventOffTheMainThreadAtThePoll) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    LocalClockOverride clock;
    Engine::AnalyticsFacility analytics(&writer);
    // Dimension numbers count from 1, so this value fills the first of the three slots. It is in
    // place before the events are sent, and the four lines below carry it.
    analytics.Initialize(Declared(), [&] { analytics.SetCustomDimension(1, "Group_02"); });
    analytics.Send(AnalyticsEvent::Design("Social:Share", 1.0f));
    analytics.Send(AnalyticsEvent::Progression(Engine::ProgressionStatus::Complete, "Level_0007"));
    analytics.Send(
        AnalyticsEvent::Resource(Engine::ResourceFlow::Source, "Gem", 50.0f, "Default", "Social"));
    analytics.Send(AnalyticsEvent::Error(Engine::ErrorSeverity::Error, "bad \xff \"byte\"\n"));

    const auto file = world.dataDir() / Engine::AnalyticsFacility::FILE_NAME;
    // A frame's events go to the writer together, at the next poll, and land when it runs them.
    EXPECT_EQ(writer.pending(), 0u);
    analytics.Poll();
    ASSERT_EQ(writer.pending(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    writer.CompleteAll();

    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    // Wraps the fields that differ per event in the ones they share. Comparing parsed JSON ignores
    // key order and spacing and treats 1 and 1.0 as equal, so only the content of a line is
    // pinned.
    const auto stamp = [&](std::string rest) {
        return nlohmann::json::parse(R"({"time":"2026-01-31T18:05:02.000Z","session":")" +
                                     analytics.session() + R"(",)" + rest +
                                     R"(,"dimensions":["Group_02","",""]})");
    };
    EXPECT_EQ(lines[0], stamp(R"("kind":"design","name":"Social:Share","value":1)"));
    EXPECT_EQ(lines[1], stamp(R"("kind":"progression","name":"Level_0007","value":0,
                                 "status":"Complete")"));
    EXPECT_EQ(lines[2], stamp(R"("kind":"resource","name":"Social","value":50,"flow":"Source",
                                 "currency":"Gem","itemType":"Default")"));
    // In this raw string the backslash sequences are JSON escapes that the parser decodes: the
    // byte \xff that was sent is expected back as U+FFFD, the quotes and the newline unchanged.
    EXPECT_EQ(lines[3], stamp(R"("kind":"error","name":"bad \ufffd \"byte\"\n","value":0,
                                 "severity":"Error")"));
    EXPECT_EQ(analytics.session().size(), 32u);
}

TEST(AnalyticsFacility, RefusesUndeclaredDimensionValuesAndResources) {
    ::Test::TestWorld world;
    Engine::RecordingAnalytics analytics;
    analytics.Initialize(Declared(), [&] {
        analytics.SetCustomDimension(1, "Group_03");  // not declared
        analytics.SetCustomDimension(4, "Group_01");  // no such dimension
    });
    // Both calls leave the dimensions at their defaults, and each refusal logs its own warning.
    EXPECT_EQ(analytics.customDimensions(), Engine::CustomDimensions{});
    EXPECT_EQ(world.log().Count(Engine::LogLevel::Warning), 2u);
    // A resource event needs a declared currency and a declared item type: Coin fails on the
    // first, Hat on the second, so only the third event is recorded.
    analytics.Send(AnalyticsEvent::Resource(Engine::ResourceFlow::Sink, "Coin", 1, "Default", "X"));
    analytics.Send(AnalyticsEvent::Resource(Engine::ResourceFlow::Sink, "Gem", 1, "Hat", "X"));
    analytics.Send(AnalyticsEvent::Resource(Engine::ResourceFlow::Sink, "Gem", 1, "Default", "X"));
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].currency, "Gem");
}

TEST(AnalyticsFacility, AFailedWriteIsLoggedAndLaterEventsStillGo) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    // Initialize is not called here: Send and Poll work on the default settings too.
    Engine::AnalyticsFacility analytics(&writer);
    analytics.Send(AnalyticsEvent::Design("A", 1.0f));
    analytics.Poll();
    // Only A's write is pending at this point, because B has not been sent yet, so the failure
    // falls on A.
    writer.FailNext("disk full");
    analytics.Send(AnalyticsEvent::Design("B", 1.0f));
    analytics.Poll();
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Warning, "disk full"));
    writer.CompleteAll();
    const auto lines = ReadLines(world.dataDir() / Engine::AnalyticsFacility::FILE_NAME);
    // A's line is lost with its failed write and is not written again with B's.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "B");
}

TEST(AnalyticsFacility, TheLogMovesAsideAtItsSizeLimitKeepingTheNewestFiles) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    Engine::AnalyticsFacility analytics(&writer);
    Engine::AnalyticsSettings settings = Declared();
    settings.logRotateBytes = 300;  // about two lines
    settings.logFilesKept = 2;
    analytics.Initialize(settings);
    // Polling after each event hands the lines over one at a time. With two lines to a file, E8
    // ends up in the current log, E6 and E7 in .1, E4 and E5 in .2, and E0 to E3 are gone.
    for (int i = 0; i < 9; ++i) {
        analytics.Send(AnalyticsEvent::Design("E" + std::to_string(i), 1.0f));
        analytics.Poll();
    }
    writer.CompleteAll();
    const auto log = world.dataDir() / Engine::AnalyticsFacility::FILE_NAME;
    std::vector<std::string> names;
    // A higher suffix holds older lines, so this order gives the names as they were sent.
    for (const char* suffix : {".2", ".1", ""})
        for (const auto& line : ReadLines(log.string() + suffix))
            names.push_back(line["name"].get<std::string>());
    // Each file holds at most two lines: the oldest three files' worth is gone.
    EXPECT_EQ(names, (std::vector<std::string>{"E4", "E5", "E6", "E7", "E8"}));
    EXPECT_FALSE(std::filesystem::exists(log.string() + ".3"));
    EXPECT_LE(std::filesystem::file_size(log), 300u);
}

TEST(AnalyticsFacility, ByDefaultWritesThroughAWriterOfItsOwnAndFinishesAtTheEnd) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter platformWriter;
    {
        Engine::AnalyticsFacility analytics;
        analytics.Send(AnalyticsEvent::Design("Own", 1.0f));
    }  // the buffered line is handed over and written before it goes
    EXPECT_EQ(platformWriter.submittedCount(), 0u);
    // The file is read with no CompleteAll before it, so the destructor must have waited for the
    // write and not merely submitted it.
    const auto lines = ReadLines(world.dataDir() / Engine::AnalyticsFacility::FILE_NAME);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Own");
}

TEST(AnalyticsFacility, RemoteValuesFromTheDataFolderArriveAtThePollAfterInitialising) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    WriteText(world.dataDir() / Engine::AnalyticsFacility::REMOTE_CONFIG_FILE_NAME,
              R"({"ad_max":"unlimited","every":4,"on":true,"nested":{"a":1}})");
    Engine::AnalyticsFacility analytics(&writer);
    int notified = 0;
    analytics.AddRemoteConfigListener([&] { ++notified; });
    analytics.Initialize(Declared());
    // Initialize alone neither notifies the listener nor changes a lookup: until the Poll, the
    // caller's fallback comes back.
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(analytics.GetRemoteConfigValue("ad_max", "0"), "0");
    analytics.Poll();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(analytics.GetRemoteConfigValue("ad_max", "0"), "unlimited");
    // Numbers and booleans are given as text, so 4 reads as "4" and true as "true". The nested
    // object is skipped with a warning that names its key, and the values beside it still arrive.
    EXPECT_EQ(analytics.GetRemoteConfigValue("every", ""), "4");
    EXPECT_EQ(analytics.GetRemoteConfigValue("on", ""), "true");
    EXPECT_EQ(analytics.GetRemoteConfigValue("nested", "none"), "none");
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Warning, "nested"));
    // Values already announced must not be announced again by a later Poll.
    analytics.Poll();
    EXPECT_EQ(notified, 1);
}

TEST(AnalyticsFacility, ABadOrMissingRemoteConfigFileGivesNoValues) {
    // The empty text stands for having no file, which is normal and logs nothing. The others are a
    // cut object, an array and a bare string: valid JSON is not enough, as the top level has to be
    // an object.
    for (const char* text : {"", "{\"ad_max\":", "[1,2]", "\"unlimited\""}) {
        ::Test::TestWorld world;
        ::Test::ManualFileWriter writer;
        if (*text)
            WriteText(world.dataDir() / Engine::AnalyticsFacility::REMOTE_CONFIG_FILE_NAME, text);
        Engine::AnalyticsFacility analytics(&writer);
        int notified = 0;
        analytics.AddRemoteConfigListener([&] { ++notified; });
        analytics.Initialize(Declared());
        analytics.Poll();
        EXPECT_EQ(notified, 0) << text;
        EXPECT_FALSE(analytics.hasRemoteValues());
        EXPECT_EQ(world.log().Count(Engine::LogLevel::Warning), *text ? 1u : 0u) << text;
    }
}

TEST(Platform, AnalyticsSlotAnswersTheInstalledFacility) {
    Engine::RecordingAnalytics recording;
    Engine::Platform::SetAnalytics(&recording);
    Engine::Platform::analytics().Send(AnalyticsEvent::Design("X:Y", 2.0f));
    // Clearing the slot before the recorder goes out of scope avoids a dangling pointer. The slot
    // still answers afterwards, with a different facility.
    Engine::Platform::SetAnalytics(nullptr);
    EXPECT_EQ(recording.designNames(), std::vector<std::string>{"X:Y"});
    EXPECT_NE(&Engine::Platform::analytics(), &recording);
}
