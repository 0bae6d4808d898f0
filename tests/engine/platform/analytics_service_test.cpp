#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

TEST(JsonLinesAnalytics, AppendsOneLinePerEventOffTheMainThread) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    Engine::JsonLinesAnalytics analytics(&writer);
    analytics.Send(Engine::AnalyticsEvent::Design("Social:Share", 1.0f));
    analytics.Send(
        Engine::AnalyticsEvent::Progression(Engine::ProgressionStatus::Complete, "Level_0007"));
    analytics.Send(Engine::AnalyticsEvent::Resource(Engine::ResourceFlow::Source, "Gem", 50.0f,
                                                    "Default", "Social"));
    analytics.Send(Engine::AnalyticsEvent::Error(Engine::ErrorSeverity::Error, "bad \xff byte"));

    const auto file = world.dataDir() / Engine::JsonLinesAnalytics::FILE_NAME;
    // Nothing touches the disk until the writer runs the jobs.
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(writer.pending(), 4u);
    writer.CompleteAll();

    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"kind":"design","name":"Social:Share","value":1.0})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(
                            R"({"kind":"progression","status":"Complete","level":"Level_0007"})"));
    EXPECT_EQ(lines[2],
              nlohmann::json::parse(R"({"kind":"resource","flow":"Source","currency":"Gem",
        "amount":50.0,"itemType":"Default","itemId":"Social"})"));
    EXPECT_EQ(lines[3]["kind"], "error");
    EXPECT_EQ(lines[3]["severity"], "Error");
    EXPECT_EQ(lines[3]["message"].get<std::string>().rfind("bad ", 0), 0u);
}

TEST(JsonLinesAnalytics, AFailedWriteIsLoggedAndLaterEventsStillGo) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter writer;
    Engine::JsonLinesAnalytics analytics(&writer);
    analytics.Send(Engine::AnalyticsEvent::Design("A", 1.0f));
    writer.FailNext("disk full");
    analytics.Send(Engine::AnalyticsEvent::Design("B", 1.0f));
    EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Warning, "disk full"));
    writer.CompleteAll();
    const auto lines = ReadLines(world.dataDir() / Engine::JsonLinesAnalytics::FILE_NAME);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "B");
}

TEST(Platform, AnalyticsSlotAnswersTheInstalledFacility) {
    Engine::RecordingAnalytics recording;
    Engine::Platform::SetAnalytics(&recording);
    Engine::Platform::analytics().Send(Engine::AnalyticsEvent::Design("X:Y", 2.0f));
    Engine::Platform::SetAnalytics(nullptr);
    EXPECT_EQ(recording.designNames(), std::vector<std::string>{"X:Y"});
    EXPECT_NE(&Engine::Platform::analytics(), &recording);
}

TEST(JsonLinesAnalytics, ByDefaultWritesThroughAWriterOfItsOwn) {
    ::Test::TestWorld world;
    ::Test::ManualFileWriter platformWriter;
    {
        Engine::JsonLinesAnalytics analytics;
        analytics.Send(Engine::AnalyticsEvent::Design("Own", 1.0f));
    }  // its writer finishes the line before it goes
    EXPECT_EQ(platformWriter.submittedCount(), 0u);
    const auto lines = ReadLines(world.dataDir() / Engine::JsonLinesAnalytics::FILE_NAME);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Own");
}
