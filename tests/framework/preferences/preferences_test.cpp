/*
 * Checks how the player's settings move between the Preferences component, the in-memory key-value
 * store and the file on disk. The fixture collects change reports through a global sink, and
 * OnDisk opens a second store on the same file, so a test can tell what was really written from
 * what is only held in memory. The tests cover first-run defaults, odd or missing stored values,
 * the setters, a restart and a reset.
 */
#include "framework/core/preferences/preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "framework/core/preferences/preference_change_report.h"
#include "tests/support/test_world.h"

namespace {

class PreferencesTest : public ::testing::Test {
  protected:
    // Installed before any Preferences exists, so a report made during creation would be caught as
    // well.
    PreferencesTest() {
        PreferenceChangeReport::SetSink(
            [this](std::string_view preference, std::string_view value) {
                reports.push_back(std::string(preference) + ":" + std::string(value));
            });
    }
    // The sink is global and its lambda holds this fixture's pointer, so it must be cleared before
    // the fixture is gone.
    ~PreferencesTest() override { PreferenceChangeReport::SetSink(nullptr); }

    Preferences* Create() {
        return tw.world().CreateNode("Preferences")->AddComponent<Preferences>();
    }
    // What a fresh run would read from the data folder.
    Engine::FileKeyValueStore OnDisk() {
        // Files are written through a writer that may still be busy; reading before it is idle
        // could show the previous content.
        Engine::Platform::fileWriter().WaitIdle();
        return Engine::FileKeyValueStore(tw.dataDir() / Engine::FileKeyValueStore::FILE_NAME);
    }

    ::Test::TestWorld tw;
    std::vector<std::string> reports;
};

}  // namespace

TEST_F(PreferencesTest, AFirstRunWritesTheDefaultsAtCreation) {
    Preferences* prefs = Create();
    EXPECT_EQ(Preferences::instance.Get(), prefs);
    EXPECT_EQ(prefs->GetLanguage(), "English");
    EXPECT_TRUE(prefs->IsSoundOn() && prefs->IsMusicOn() && prefs->AreNotificationsOn() &&
                prefs->IsVibrationOn());
    auto disk = OnDisk();
    EXPECT_EQ(disk.GetString("language"), "English");
    // The fallback of -1 makes a missing key differ from a stored 0.
    for (const char* key : {"sound", "music", "notifications", "vibration"})
        EXPECT_EQ(disk.GetInt(key, -1), 1) << key;
    EXPECT_TRUE(reports.empty());
}

TEST_F(PreferencesTest, StoredValuesReadOnlyAOneAsOn) {
    auto& store = Engine::Platform::keyValueStore();
    store.SetString("language", "French");
    // Only 1 counts as on, so a 2 reads as off.
    store.SetInt("sound", 2);
    store.SetInt("music", 1);
    store.SetInt("vibration", 0);
    // "notifications" missing: off, since the preferences exist
    Preferences* prefs = Create();
    EXPECT_EQ(prefs->GetLanguage(), "French");
    EXPECT_FALSE(prefs->IsSoundOn());
    EXPECT_TRUE(prefs->IsMusicOn());
    EXPECT_FALSE(prefs->IsVibrationOn());
    EXPECT_FALSE(prefs->AreNotificationsOn());
}

TEST_F(PreferencesTest, EverySwitchSetterReportsAndWritesThrough) {
    Preferences* prefs = Create();
    prefs->SetSound(true);  // unchanged, still reported and rewritten
    prefs->SetMusic(false);
    prefs->SetVibration(false);
    prefs->SetNotifications(false);
    EXPECT_EQ(reports, (std::vector<std::string>{"Sound:On", "Music:Off", "Vibration:Off",
                                                 "Notifications:Off"}));
    EXPECT_FALSE(prefs->IsMusicOn() || prefs->IsVibrationOn() || prefs->AreNotificationsOn());
    auto disk = OnDisk();
    EXPECT_EQ(disk.GetInt("sound"), 1);
    EXPECT_EQ(disk.GetInt("music"), 0);
    EXPECT_EQ(disk.GetInt("vibration"), 0);
    EXPECT_EQ(disk.GetInt("notifications"), 0);
}

TEST_F(PreferencesTest, TheLanguageIsReportedOnlyWhenItChangesButAlwaysWritten) {
    Preferences* prefs = Create();
    Engine::Platform::keyValueStore().SetInt("sound", 0);  // a stray unsaved change
    prefs->SetLanguage("English");
    EXPECT_TRUE(reports.empty());
    // The 1 comes from the component's own state: writing all values replaced the stray 0,
    // although the language stayed the same and nothing was reported.
    EXPECT_EQ(OnDisk().GetInt("sound"), 1);  // the setter rewrote all five values
    prefs->SetLanguage("Deutsch");
    EXPECT_EQ(reports, (std::vector<std::string>{"Language:Deutsch"}));
    EXPECT_EQ(OnDisk().GetString("language"), "Deutsch");
}

TEST_F(PreferencesTest, SettingsSurviveARestart) {
    Create()->SetVibration(false);
    Engine::Platform::fileWriter().WaitIdle();
    Engine::Application::SetPersistentDataPath(tw.dataDir());  // the next run's fresh store
    Preferences* again = Create();
    EXPECT_FALSE(again->IsVibrationOn());
    EXPECT_TRUE(again->IsSoundOn());
}

TEST_F(PreferencesTest, ResetWritesDefaultsWithoutFlushingOrTouchingTheInstance) {
    Preferences* prefs = Create();
    prefs->SetSound(false);
    prefs->SetLanguage("Français");
    // The reset is static and goes to the store alone. Three states now differ: the store holds
    // the defaults, while the live component keeps sound off and its chosen language.
    Preferences::ResetData();
    EXPECT_FALSE(prefs->IsSoundOn());
    EXPECT_EQ(prefs->GetLanguage(), "Français");
    auto& store = Engine::Platform::keyValueStore();
    EXPECT_EQ(store.GetInt("sound"), 1);
    EXPECT_EQ(store.GetString("language"), "English");
    // The file still has what the last setter wrote, since the reset does not flush.
    auto disk = OnDisk();
    EXPECT_EQ(disk.GetInt("sound"), 0);
    EXPECT_EQ(disk.GetString("language"), "Français");
}
