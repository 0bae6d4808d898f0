// Designer data is checked as it is read: a value the game cannot run with is refused with an
// error naming the file and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "framework/core/config/app_config.h"
#include "framework/progression/progression_config.h"
#include "tests/support/asset_dir.h"

namespace {

// A valid file with one field replaced (or added).
std::string ProgressionFile(const std::string& field, const std::string& value) {
    // The base file is valid as it stands, so a refusal can only come from the field put in below.
    // The value is JSON text, which means a string has to bring its own quotes.
    Engine::Json j = Engine::Json::parse(R"({"commonLevelCount": 30, "bonusLevelCount": 10,
        "uniqueLevels": [1, 2, 3], "minLevelsPerBonus": 3, "maxLevelsPerBonus": 5})");
    j[field] = Engine::Json::parse(value);
    return j.dump();
}

// Works like ProgressionFile, starting from a valid app config. A field missing from the base,
// such as packageName, is added.
std::string AppFile(const std::string& field, const std::string& value) {
    Engine::Json j = Engine::Json::parse(R"({"iOSAppId": "1234567890",
        "instagramId": "tessel_games", "allowedUriSchemes": ["https", "instagram"]})");
    j[field] = Engine::Json::parse(value);
    return j.dump();
}

// Writes the text to the path with ".json" added, then loads it by the bare path, as game code
// names assets. Only success or failure is returned, and the loaded value is dropped.
template <class T>
bool Load(const ::Test::AssetDir& dir, const std::string& path, const std::string& text) {
    dir.Write(path + ".json", text);
    T value;
    return Engine::Resources::LoadData(path, value);
}

TEST(DesignerDataChecks, ValuesTheGameCannotRunWithAreRefusedNamingFileAndField) {
    ::Test::TestWorld tw;
    const ::Test::AssetDir dir;
    struct Case {
        // A plain function pointer lets rows for both config types share one table, because each
        // Load instance has this same signature.
        bool (*load)(const ::Test::AssetDir&, const std::string&, const std::string&);
        const char* path;
        std::string text;
        // A part of the expected log message, not always the whole of it. The first row spells out
        // file, field, value and range.
        const char* message;
    };
    const auto progression = Load<ProgressionConfig>;
    const auto app = Load<AppConfig>;
    const char* p = "Config/ProgressionConfig";
    // Some limits depend on other fields. maxLevelsPerBonus may not go below minLevelsPerBonus, so
    // with a minimum of 3 the value 2 is refused with "expected 3 to 1000". A unique level may not
    // exceed commonLevelCount, so 31 fails against 30. A commonLevelCount that is left out reads
    // as 0 and is refused too. Errors in lists name the entry by its index from 0, so the second 4
    // in [4, 2, 4] is uniqueLevels[2].
    const Case cases[] = {
        {progression, p, ProgressionFile("commonLevelCount", "0"),
         R"(Bad asset "Config/ProgressionConfig.json", field "commonLevelCount": 0 is out of range; expected 1 to 10000)"},
        {progression, p, ProgressionFile("commonLevelCount", "-4"),
         R"(field "commonLevelCount": -4)"},
        {progression, p, ProgressionFile("commonLevelCount", "2000000000"),
         R"(field "commonLevelCount": 2000000000 is out of range)"},
        {progression, p, R"({"bonusLevelCount": 2})", R"(field "commonLevelCount": 0)"},
        {progression, p, ProgressionFile("bonusLevelCount", "-1"), R"(field "bonusLevelCount")"},
        {progression, p, ProgressionFile("maxLevelsPerBonus", "2147483647"),
         R"(field "maxLevelsPerBonus": 2147483647 is out of range; expected 3 to 1000)"},
        {progression, p, ProgressionFile("maxLevelsPerBonus", "2"),
         R"(field "maxLevelsPerBonus": 2 is out of range; expected 3 to 1000)"},
        {progression, p, ProgressionFile("minLevelsPerBonus", "0"),
         R"(field "minLevelsPerBonus": 0 is out of range; expected 1 to 1000)"},
        {progression, p, ProgressionFile("uniqueLevels", "[1, 31]"),
         R"(field "uniqueLevels[1]": 31 is out of range; expected 1 to 30)"},
        {progression, p, ProgressionFile("uniqueLevels", "[4, 2, 4]"),
         R"(field "uniqueLevels[2]": level 4 is listed twice)"},
        {app, "Config/AppConfig", AppFile("iOSAppId", R"("12&x=1")"),
         R"(Bad asset "Config/AppConfig.json", field "iOSAppId": expected the numeric App Store id)"},
        {app, "Config/AppConfig", AppFile("instagramId", R"("me/../../evil?x")"),
         R"(field "instagramId": expected an account name)"},
        {app, "Config/AppConfig", AppFile("instagramWebProfileAddress", R"("http://example.com/")"),
         R"(field "instagramWebProfileAddress": expected an https:// address)"},
        {app, "Config/AppConfig", AppFile("allowedUriSchemes", R"(["https", "Java Script:"])"),
         R"(field "allowedUriSchemes[1]": expected a URI scheme)"},
        {app, "Config/AppConfig", AppFile("packageName", R"("com.maker.game\"x")"),
         R"(field "packageName": expected a package name)"},
        {app, "Config/AppConfig", AppFile("installedPackages", R"(["ir.mservices.market", "a b"])"),
         R"(field "installedPackages[1]": expected a package name)"},
        {app, "Config/AppConfig", AppFile("myketWebAddress", R"("javascript:alert(1)//")"),
         R"(field "myketWebAddress": expected an https:// address)"},
        {app, "Config/AppConfig", AppFile("productName", R"("Parts\nRace")"),
         R"(field "productName": expected letters, digits and spaces)"},
    };
    for (const Case& c : cases) {
        // Puts the file's text in a failure report, since all rows fail at the same place in the
        // code.
        SCOPED_TRACE(c.text);
        // Without this, an error logged by an earlier row could satisfy the check for this one.
        tw.log().Clear();
        EXPECT_FALSE(c.load(dir, c.path, c.text));
        // The text after << is printed only on failure: the first logged message, or "no error"
        // when the log is empty.
        EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, c.message))
            << (tw.log().entries.empty() ? "no error" : tw.log().entries[0].message);
    }
}

// Values exactly on a limit must pass, including a minimum and maximum wins per bonus that are
// equal, 1000 each.
TEST(DesignerDataChecks, TheEdgesOfEveryRangeStillLoad) {
    ::Test::TestWorld tw;
    const ::Test::AssetDir dir;
    // Bonus levels off: the draw of wins per bonus may be left at 0.
    EXPECT_TRUE(Load<ProgressionConfig>(dir, "Config/P1", R"({"commonLevelCount": 1})"));
    // Every level unique, and the largest counts.
    EXPECT_TRUE(Load<ProgressionConfig>(dir, "Config/P2", R"({"commonLevelCount": 10000,
        "bonusLevelCount": 10000, "uniqueLevels": [10000, 1], "minLevelsPerBonus": 1000,
        "maxLevelsPerBonus": 1000})"));
    // Two levels, both unique: the list may be as long as commonLevelCount, and level 2 is still
    // inside the range of 1 to 2.
    EXPECT_TRUE(Load<ProgressionConfig>(dir, "Config/P3", R"({"commonLevelCount": 2,
        "uniqueLevels": [1, 2]})"));
    // An empty scheme list is accepted, and so is an https address ending in a slash.
    EXPECT_TRUE(Load<AppConfig>(dir, "Config/A1", R"({"iOSAppId": "", "instagramId": "",
        "allowedUriSchemes": [], "instagramWebProfileAddress": "https://a.example/u/"})"));
    // The log is not cleared between the loads, so this one check covers all four files.
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
