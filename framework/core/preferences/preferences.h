#pragma once
// The player's settings: the language and four switches, kept in the engine's key-value store
// and written through at every change. They exist from the moment the component is created,
// before any loading step runs; start-up waits for the instance.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"

class Preferences final : public Engine::Component {
  public:
    static inline Singleton::Instance<Preferences> instance;

    static constexpr std::string_view LANGUAGE_KEY = "language";
    static constexpr std::string_view SOUND_KEY = "sound";
    static constexpr std::string_view MUSIC_KEY = "music";
    static constexpr std::string_view NOTIFICATIONS_KEY = "notifications";
    static constexpr std::string_view VIBRATION_KEY = "vibration";

    void Awake() override;

    const std::string& GetLanguage() const { return language; }
    void SetLanguage(std::string_view value);
    bool IsSoundOn() const { return sound; }
    bool IsMusicOn() const { return music; }
    bool IsVibrationOn() const { return vibration; }
    bool AreNotificationsOn() const { return notifications; }
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetVibration(bool on);
    void SetNotifications(bool on);

    // Writes the defaults of all five keys into the store, unflushed; the live instance keeps
    // its values.
    static void ResetData();

  private:
    void Load();
    void Save();
    void SetSwitch(bool& field, std::string_view name, bool on);

    static bool PreferencesExist();
    static std::string LoadString(std::string_view key);
    static int LoadInt(std::string_view key);
    static bool LoadBool(std::string_view key);
    static void SaveString(std::string_view key, std::string_view value);
    static void SaveInt(std::string_view key, int value);
    static void SaveBool(std::string_view key, bool value);
    static void Flush();

    std::string language;
    bool sound = true;
    bool music = true;
    bool notifications = true;
    bool vibration = true;
};
