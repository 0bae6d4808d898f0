/*
 * Holds the settings in memory and mirrors them in the key-value store as one text and four
 * integers. Awake publishes the instance and loads, filling a store that has no language key with
 * defaults first. The setters report to analytics, change the member and then write all five keys
 * through Save.
 */
#include "framework/core/preferences/preferences.h"

#include "engine/assets/reflection.h"
#include "engine/platform/platform.h"
#include "framework/core/config/app.h"
#include "framework/core/preferences/preference_change_report.h"
#include "framework/core/singleton/singleton.h"

namespace {

Engine::KeyValueStore& KeyValues() {
    return Engine::Platform::keyValueStore();
}
}  // namespace

void Preferences::Awake() {
    Singleton::SetInstance(this, instance);
    Load();
}

void Preferences::Load() {
    // The language key alone marks a store as filled. On a first run the defaults are saved and
    // then read back by the same lines as on later runs.
    if (!PreferencesExist()) {
        language = App::GetDefaultLanguage();
        sound = music = notifications = vibration = true;
        Save();
    }
    language = LoadString(LANGUAGE_KEY);
    sound = LoadBool(SOUND_KEY);
    music = LoadBool(MUSIC_KEY);
    notifications = LoadBool(NOTIFICATIONS_KEY);
    vibration = LoadBool(VIBRATION_KEY);
}

void Preferences::Save() {
    SaveString(LANGUAGE_KEY, language);
    SaveBool(SOUND_KEY, sound);
    SaveBool(MUSIC_KEY, music);
    SaveBool(NOTIFICATIONS_KEY, notifications);
    SaveBool(VIBRATION_KEY, vibration);
    Flush();
}

void Preferences::SetLanguage(std::string_view value) {
    // The comparison needs the old language, so it comes before the assignment. Choosing the same
    // language again reports nothing but still saves.
    if (value != language) PreferenceChangeReport::Language(value);
    language = value;
    Save();
}

void Preferences::SetSwitch(bool& field, std::string_view name, bool on) {
    // Unlike SetLanguage, this reports on every call, even when the switch already has that value.
    PreferenceChangeReport::Switch(name, on);
    field = on;
    Save();
}

void Preferences::SetSound(bool on) {
    SetSwitch(sound, "Sound", on);
}
void Preferences::SetMusic(bool on) {
    SetSwitch(music, "Music", on);
}
void Preferences::SetVibration(bool on) {
    SetSwitch(vibration, "Vibration", on);
}
void Preferences::SetNotifications(bool on) {
    SetSwitch(notifications, "Notifications", on);
}

void Preferences::ResetData() {
    // A later setter on the live instance saves all five members and so replaces these defaults.
    SaveString(LANGUAGE_KEY, App::GetDefaultLanguage());
    for (std::string_view key : {SOUND_KEY, MUSIC_KEY, NOTIFICATIONS_KEY, VIBRATION_KEY})
        SaveBool(key, true);
}

bool Preferences::PreferencesExist() {
    return KeyValues().HasKey(LANGUAGE_KEY);
}
std::string Preferences::LoadString(std::string_view key) {
    return KeyValues().GetString(key, "");
}
int Preferences::LoadInt(std::string_view key) {
    return KeyValues().GetInt(key, 0);
}
bool Preferences::LoadBool(std::string_view key) {
    // Only 1 counts as on; a missing key reads as 0 and so as off.
    return LoadInt(key) == 1;
}
void Preferences::SaveString(std::string_view key, std::string_view value) {
    KeyValues().SetString(key, value);
}
void Preferences::SaveInt(std::string_view key, int value) {
    KeyValues().SetInt(key, value);
}
void Preferences::SaveBool(std::string_view key, bool value) {
    SaveInt(key, value ? 1 : 0);
}
void Preferences::Flush() {
    KeyValues().Save();
}

void RegisterPreferencesTypes() {
    Engine::Reflect::Component<Preferences>("Preferences");
}
