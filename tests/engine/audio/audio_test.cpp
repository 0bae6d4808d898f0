/*
 * Tests how clips load from WAV data, how long sources play, and how mixer groups scale volume.
 * Playback tests drive an AudioSystem registered as a world system: stepping the world advances
 * the sound, and the NullAudioBackend's play and stop counters show what reached the backend. The
 * mixer tests need no stepping, since effective volume is read straight from the groups or the
 * source. WAV input is written by hand into the test world's data directory.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "tests/support/test_world.h"

using namespace Engine;

namespace {

// The sample count is seconds times rate, so the clip lasts exactly the time asked for: 0.25 s at
// the default rate gives 250 mono samples.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 1000) {
    return std::make_shared<AudioClip>("tone", rate, 1,
                                       std::vector<int16_t>(size_t(seconds * float(rate)), 1000));
}

// Writes a 44-byte PCM header followed by the samples. Numbers go out in the host's byte order,
// which agrees with WAV's on little-endian machines.
void WriteWav(const std::filesystem::path& path, int rate, int channels,
              const std::vector<int16_t>& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data chunk header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second: 8000 Hz in stereo at 2 bytes a sample gives 32000.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Members are destroyed in reverse order, so audio goes before tw. The destructor therefore takes
// the system out of the world while both still exist.
struct Fixture {
    ::Test::TestWorld tw{0.1f};
    NullAudioBackend* backend;
    AudioSystem audio;
    Fixture() : audio(Make(backend)) { tw.world().AddSystem(&audio); }
    ~Fixture() { tw.world().RemoveSystem(&audio); }
    // The raw pointer is taken before ownership passes on, so tests can read the counters of a
    // backend they do not own.
    static std::unique_ptr<AudioBackend> Make(NullAudioBackend*& out) {
        auto b = std::make_unique<NullAudioBackend>();
        out = b.get();
        return b;
    }
};

}  // namespace

TEST(AudioClip, LoadsWavFiles) {
    ::Test::TestWorld tw;
    const auto path = tw.dataDir() / "click.wav";
    // 4000 interleaved samples are 2000 stereo frames, which at 8000 Hz last 0.25 s.
    WriteWav(path, 8000, 2, std::vector<int16_t>(8000 * 2 / 4, 7));
    auto clip = AudioClip::LoadWav(path.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "click");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-6f);
    EXPECT_EQ(clip->samples()[0], 7);

    const auto bad = tw.dataDir() / "bad.wav";
    std::ofstream(bad) << "not a sound";
    EXPECT_FALSE(AudioClip::LoadWav(bad.string()));
    EXPECT_FALSE(AudioClip::LoadWav((tw.dataDir() / "missing.wav").string()));
    // One error from the malformed file and one from the missing file.
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 2u);
}

TEST(AudioSource, PlaysForTheClipsLengthAtItsPitch) {
    Fixture f;
    auto* s = f.tw.world().CreateNode("S")->AddComponent<AudioSource>();
    s->Play();
    EXPECT_FALSE(s->isPlaying());  // no clip
    s->clip = Tone(1.0f);
    s->pitch = 2;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // A count of one also shows that the earlier Play without a clip never reached the backend.
    EXPECT_EQ(f.backend->plays, 1);
    // Four steps of 0.1 s at pitch 2 cover 0.8 s of the clip, so it still plays.
    f.tw.Step(4);
    EXPECT_TRUE(s->isPlaying());
    f.tw.Step(2);  // 0.6 s at double speed covers the 1 s clip
    EXPECT_FALSE(s->isPlaying());

    // The game's time scale does not slow sound.
    s->pitch = 1;
    Time::SetTimeScale(0.1f);
    s->Play();
    // Eleven steps are 1.1 s of real time, just past the clip's end. Scaled by 0.1 they would
    // cover 0.11 s and the source would still be playing.
    f.tw.Step(11);
    EXPECT_FALSE(s->isPlaying());
    Time::SetTimeScale(1);
}

TEST(AudioSource, LoopsUntilStoppedAndStopsWithItsNode) {
    Fixture f;
    auto* s = f.tw.world().CreateNode("S")->AddComponent<AudioSource>();
    s->clip = Tone(0.25f);
    s->loop = true;
    s->Play();
    // One second is four lengths of the clip, so the play position must have wrapped.
    f.tw.Step(10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.25f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.backend->stops, 1);
    s->Play();
    s->node()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.backend->stops, 2);
}

TEST(AudioMixer, ExposedGroupVolumesInDecibels) {
    ::Test::TestWorld tw;
    AudioMixer mixer("Main");
    auto sfx = mixer.AddGroup("Sfx", "SfxVolume");
    auto ui = mixer.AddGroup("UiClicks", "", sfx);
    // -6.0206 dB is a factor of 10^(-6.0206/20), or 0.5. The UiClicks group sits under Sfx and so
    // is halved too.
    EXPECT_TRUE(mixer.SetFloat("SfxVolume", -6.0206f));
    EXPECT_NEAR(ui->EffectiveVolume(), 0.5f, 1e-4f);
    mixer.master()->volumeDb = -6.0206f;
    EXPECT_NEAR(ui->EffectiveVolume(), 0.25f, 1e-4f);
    // -80 dB counts as full silence: the plain formula would give 0.0001, but the result must be
    // exactly 0. The stored decibel value still reads back as -80.
    EXPECT_TRUE(mixer.SetFloat("SfxVolume", -80));
    EXPECT_EQ(ui->EffectiveVolume(), 0.0f);
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("SfxVolume", db));
    EXPECT_EQ(db, -80.0f);
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "MusicVolume"));
    EXPECT_EQ(mixer.FindMatchingGroups("Sfx").front(), sfx);
    // Part of a name is enough to match: "Ui" finds "UiClicks".
    EXPECT_EQ(mixer.FindMatchingGroups("Ui").front(), ui);
    EXPECT_NEAR(LinearToDecibels(DecibelsToLinear(-12)), -12, 1e-4f);
}

TEST(AudioSource, VolumeFollowsTheMixerGroup) {
    Fixture f;
    AudioMixer mixer;
    auto sfx = mixer.AddGroup("Sfx", "SfxVolume");
    auto* s = f.tw.world().CreateNode("S")->AddComponent<AudioSource>();
    s->outputAudioMixerGroup = sfx;
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.5f);
    mixer.SetFloat("SfxVolume", -80);
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
    // 0 dB restores the group to full volume, so the silence checked next can come only from mute.
    mixer.SetFloat("SfxVolume", 0);
    s->mute = true;
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
}
