/*
 * Checks how AbTest assigns a player to a variant, stores that choice and reports it to analytics.
 * Most tests place a save file if they need one, build a config around SpeedTest and call Start,
 * which loads everything; they then compare the chosen variant, the saved record, the custom
 * dimensions and the design events. A saved version 1 record is a count followed by key, variant
 * and new-player flag for each entry, and that flag decides whether the player is tagged and
 * reported. The last test needs no loading and checks the validation rules in a fresh world for
 * each case.
 */
#include "framework/core/remote_config/ab_test.h"

#include <gtest/gtest.h>

#include "framework/core/analytics/analytics.h"
#include "framework/core/remote_config/ab_test_config.h"
#include "framework/core/utils/d_random.h"
#include "tests/framework/analytics/analytics_fixture.h"

namespace {

using AnalyticsTest::Bytes;
using AnalyticsTest::Record;
using Value = AbTest::Test::Value;

// A valid test with two variants, each given as name, weight and id. A default index of -1 means
// that there is no default, so a late joiner is drawn like anyone else but not marked as new.
AbTest::Test SpeedTest(int32_t defaultIndex = -1) {
    AbTest::Test t;
    t.key = "speed";
    t.values = {{"slow", 1, 1}, {"fast", 1, 2}};
    t.defaultIndexForNonParticipants = defaultIndex;
    return t;
}

class AbTestFixture : public AnalyticsTest::Fixture {
  protected:
    // Save files must be placed before this call, because Launch at its end loads them.
    void Start(AbTestConfig config) {
        Engine::Node* node = tw.world().CreateNode("AbTest");
        // The node stays inactive until the config is set, since activation is when the component
        // checks its tests.
        node->SetActive(false);
        abTest = node->AddComponent<AbTest>();
        abTest->config = std::make_shared<AbTestConfig>(std::move(config));
        managers->AddComponent<Analytics>();
        node->SetActive(true);
        Launch();
    }
    std::vector<std::string> AbTestEvents() const {
        std::vector<std::string> names;
        for (const std::string& name : analytics.designNames())
            if (name.rfind("ABTest:", 0) == 0) names.push_back(name);
        return names;
    }

    AbTest* abTest = nullptr;
};

}  // namespace

TEST_F(AbTestFixture, ABrandNewPlayerIsDrawnTaggedAndReportedOnce) {
    // A fixed seed makes the draw the same on each run. The checks below still accept either
    // variant, so they don't depend on which one the seed gives.
    Utils::DRandom::R() = Utils::DRandom::Generator(3);
    AbTestConfig config;
    config.test1 = SpeedTest();
    config.test2 = SpeedTest();
    config.test2.key = "bad";
    // Id 21 is one past the limit, so the second test is inactive: it logs an error, has no entry
    // in the file and leaves the second dimension empty.
    config.test2.values = {{"a", 1, 1}, {"b", 1, 21}};
    Start(config);

    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "Id must be between 1 and 20!"));
    const auto variant = abTest->GetVariant("speed");
    ASSERT_TRUE(variant.has_value());
    const int32_t id = *variant == "slow" ? 1 : 2;
    EXPECT_EQ(FileBytes(AbTest::SAVE_FILE_NAME),
              Record(1).Int(1).String("speed").String(*variant).Bool(true).bytes);
    EXPECT_EQ(analytics.customDimensions()[0], AbTest::GetGroupName(id));
    EXPECT_EQ(analytics.customDimensions()[1], "");

    // The second scene start must not report the assignment again.
    SceneStart();
    SceneStart();
    // The name joins the test's index and key with the id and variant, for example
    // "ABTest:00_speed:01_slow".
    EXPECT_EQ(AbTestEvents(),
              std::vector<std::string>{"ABTest:00_speed:0" + std::to_string(id) + "_" + *variant});
    // The assignment was in place before the first event went out.
    ASSERT_FALSE(analytics.eventDimensions().empty());
    EXPECT_EQ(analytics.eventDimensions()[0][0], AbTest::GetGroupName(id));
}

TEST_F(AbTestFixture, ALateJoinerGetsTheDefaultVariantUntaggedAndUnknownEntriesAreKept) {
    // A save file that lacks "speed" makes this player a late joiner. Its "old" entry matches no
    // configured test.
    PlaceFile(AbTest::SAVE_FILE_NAME, Record(1).Int(1).String("old").String("x").Bool(true).bytes);
    AbTestConfig config;
    // Index 1 counts from zero, so the default is "fast".
    config.test1 = SpeedTest(1);
    Start(config);
    EXPECT_EQ(abTest->GetVariant("speed"), "fast");
    // The unknown entry keeps its place and its flag, and the new one follows with false, which is
    // why nothing is tagged or reported below.
    EXPECT_EQ(FileBytes(AbTest::SAVE_FILE_NAME), Record(1)
                                                     .Int(2)
                                                     .String("old")
                                                     .String("x")
                                                     .Bool(true)
                                                     .String("speed")
                                                     .String("fast")
                                                     .Bool(false)
                                                     .bytes);
    EXPECT_EQ(analytics.customDimensions(), Engine::CustomDimensions{});
    SceneStart();
    EXPECT_TRUE(AbTestEvents().empty());
}

TEST_F(AbTestFixture, AVersionZeroFileSkipsItsLeadingTextAndReadsEveryEntryAsNotNew) {
    // Version 0 has a text before the count and no flag after each variant.
    const Bytes old = Record(0).String("legacy").Int(1).String("speed").String("slow").bytes;
    PlaceFile(AbTest::SAVE_FILE_NAME, old);
    AbTestConfig config;
    config.test1 = SpeedTest();
    Start(config);
    EXPECT_EQ(abTest->GetVariant("speed"), "slow");
    ASSERT_EQ(abTest->GetSavedValues().size(), 1u);
    EXPECT_FALSE(abTest->GetSavedValues().at("speed").newUser);
    EXPECT_EQ(analytics.customDimensions(), Engine::CustomDimensions{});
    // The stored variant stands, so nothing is written.
    EXPECT_EQ(FileBytes(AbTest::SAVE_FILE_NAME), old);
}

TEST_F(AbTestFixture, AVariantRemovedByADesignerIsDrawnAgainAsForALateJoiner) {
    // "medium" is not among the test's values, so the stored choice cannot stand. The true flag is
    // lost with it, although this player was new when first drawn.
    PlaceFile(AbTest::SAVE_FILE_NAME,
              Record(1).Int(1).String("speed").String("medium").Bool(true).bytes);
    AbTestConfig config;
    config.test1 = SpeedTest();
    Start(config);
    const auto variant = abTest->GetVariant("speed");
    ASSERT_TRUE(variant == "slow" || variant == "fast");
    EXPECT_FALSE(abTest->GetSavedValues().at("speed").newUser);
    EXPECT_EQ(analytics.customDimensions(), Engine::CustomDimensions{});
}

TEST_F(AbTestFixture, WithoutAnActiveTestAnEmptyFileIsWrittenAndNothingReported) {
    AbTestConfig config;
    config.test1.values = {{"a", 1, 1}};  // no key: inactive without a word
    Start(config);
    // A file with no entries is still written, so the next launch finds a save.
    EXPECT_EQ(FileBytes(AbTest::SAVE_FILE_NAME), Record(1).Int(0).bytes);
    SceneStart();
    EXPECT_TRUE(AbTestEvents().empty());
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
    EXPECT_FALSE(abTest->GetVariant("a").has_value());
}

TEST_F(AbTestFixture, ATestWhoseWeightsAreAllZeroLeavesThePlayerOutWithoutBreakingStartUp) {
    AbTestConfig config;
    config.test1 = SpeedTest();
    // With a total weight of 0 there is nothing to draw from, and no entry is saved.
    config.test1.values = {{"slow", 0, 1}, {"fast", 0, 2}};
    Start(config);
    // A failed ASSERT inside Launch returns only from Launch, so the result is checked again here.
    EXPECT_TRUE(resources->IsLoadingDone());
    EXPECT_FALSE(abTest->GetVariant("speed").has_value());
    EXPECT_EQ(FileBytes(AbTest::SAVE_FILE_NAME), Record(1).Int(0).bytes);
}

TEST(AbTest, InvalidTestsAreInactiveWithTheFirstFailingRulesText) {
    // Builds a new valid test for each case and breaks it in one place, so the expected text
    // belongs to that change.
    const auto with = [](auto change) {
        AbTest::Test t = SpeedTest();
        change(t);
        return t;
    };
    // With two values the valid indexes are 0 and 1. A default of -1 passes as none, so 2 and -2
    // are the nearest wrong ones on either side.
    const std::pair<AbTest::Test, const char*> cases[] = {
        {with([](auto& t) { t.values.clear(); }), "Values not defined!"},
        {with([](auto& t) { t.values[1].id = 0; }), "Id must be between 1 and 20!"},
        {with([](auto& t) { t.values[1].id = 1; }), "Same id is not allowed!"},
        {with([](auto& t) { t.defaultIndexForNonParticipants = 2; }),
         "Default index is not valid!"},
        {with([](auto& t) { t.defaultIndexForNonParticipants = -2; }),
         "Default index is not valid!"},
        {with([](auto& t) { t.overrideIndex = 2; }), "Override index is not valid!"},
        {with([](auto& t) { t.values[0].variant = ""; }), "Variant must not be empty!"},
        // Both broken: the earlier rule speaks.
        {with([](auto& t) {
             t.values[0] = {"", 1, 30};
         }),
         "Id must be between 1 and 20!"},
    };
    for (const auto& [test, text] : cases) {
        ::Test::TestWorld world;
        Engine::Node* node = world.world().CreateNode("AbTest");
        node->SetActive(false);
        auto* ab = node->AddComponent<AbTest>();
        AbTestConfig config;
        // The first test stays without a key and so is inactive silently; the single error counted
        // below belongs to this one, at index 1.
        config.test2 = test;
        ab->config = std::make_shared<AbTestConfig>(config);
        node->SetActive(true);
        EXPECT_FALSE(ab->GetTests()[1].isActive) << text;
        EXPECT_EQ(world.log().Count(Engine::LogLevel::Error), 1u) << text;
        EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Error, text)) << text;
        // Separates the validation error from the one that GetVariant logs for an inactive test.
        world.log().Clear();
        EXPECT_FALSE(ab->GetVariant("speed").has_value());
        EXPECT_TRUE(world.log().Contains(Engine::LogLevel::Error, "Test is not initialized!"));
    }
    // Ids are padded to two digits, so 3 gives "03" and 20 stays as it is.
    EXPECT_EQ(AbTest::GetGroupName(3), "Group_03");
    EXPECT_EQ(AbTest::GetGroupName(20), "Group_20");
}
