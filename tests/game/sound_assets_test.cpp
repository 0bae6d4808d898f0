// The shipped sound content: every effect the game plays exists with real, short clips, and the
// start-up scene carries the sound and vibration managers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "framework/core/haptics/vibration_manager.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/sound/sfx_config.h"
#include "tests/support/test_world.h"

TEST(SoundAssetsTest, TheDefaultCatalogueHoldsEveryEffectTheGamePlays) {
    // Captures the log from before the load, so that the closing count of errors covers both
    // configurations.
    Engine::LogCapture log;
    SfxConfig config;
    ASSERT_TRUE(Engine::Resources::LoadData("Config/SfxConfig", config));
    EXPECT_EQ(config.id, "default");
    for (const char* id : {"click", "win", "confetti-burst", "gem-pickup"}) {
        const SoundEffect* effect = config.Get(id);
        ASSERT_NE(effect, nullptr) << id;
        ASSERT_FALSE(effect->clips.empty()) << id;
        // The bounds catch a clip that is empty or cut to almost nothing, and one too long for a
        // short effect.
        for (const SoundEffect::Clip& clip : effect->clips) {
            ASSERT_TRUE(clip.audioClip) << id;
            EXPECT_GT(clip.audioClip->length(), 0.02f) << id;
            EXPECT_LT(clip.audioClip->length(), 2.0f) << id;
            // The volumes multiply, so a zero in either the clip or the effect would make it
            // silent.
            EXPECT_GT(clip.volume * effect->volume, 0.0f) << id;
        }
    }
    SfxManagerConfig core;
    ASSERT_TRUE(Engine::Resources::LoadData("Config/SfxManagerConfig", core));
    ASSERT_TRUE(core.audioMixerGroup);
    auto mixer = core.audioMixerGroup->audioMixer();
    ASSERT_TRUE(mixer);
    float db = 1;
    // The returned true is what counts: the mixer knows a parameter of this name. The level
    // written to db is not checked.
    EXPECT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST(SoundAssetsTest, AnEffectWithoutClipsIsRejectedWithItsName) {
    Engine::LogCapture log;
    SfxConfig config;
    auto json = Engine::AssetFolder::ParseJson(
        R"({"id": "default", "soundEffects": [{"id": "mute", "clips": []}]})", "Broken.json");
    ASSERT_TRUE(json);
    Engine::ReadContext ctx("Broken.json");
    // A list without clips must make the read fail and also log an error that names the effect, so
    // that bad content can be found.
    EXPECT_FALSE(ctx.Guard([&] { return Engine::ReadStruct(*json, config, ctx); }));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "sound effect \"mute\" has no clips"));
}

TEST(SoundAssetsTest, TheStartupSceneCarriesTheSoundAndVibrationManagers) {
    ::Test::TestWorld tw;
    // Loads the shipped scene itself, so a manager dropped from it, or an error logged while it
    // starts, fails the test.
    ASSERT_TRUE(Engine::SceneManager::LoadScene("StartupScene"));
    tw.Step();
    ASSERT_NE(AudioManager::Sfx(), nullptr);
    EXPECT_NE(VibrationManager::instance.Get(), nullptr);
    // Has to stop the test when it fails, because the next line reads through the configuration.
    ASSERT_TRUE(AudioManager::Sfx()->coreConfig);
    EXPECT_EQ(AudioManager::Sfx()->coreConfig->audioMixerGroup->name(), "SFX");
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
}
