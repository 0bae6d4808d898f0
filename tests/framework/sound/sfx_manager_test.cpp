/*
 * Checks how SfxManager hands out its eight audio sources, finds effects in its catalogues and
 * sets their volume. A play takes the next free source, or takes over a busy one when none is
 * free; a sweep on game time and the Init event give sources back. The fixture wires the manager
 * by hand, and start-up runs in the first tw.Step(), so nearly all tests begin with one. Busy and
 * Available then show the two lists in order.
 */
#include "framework/core/sound/sfx_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/ui/animated_ui_element.h"
#include "tests/support/test_world.h"

namespace {

using Engine::AudioSource;
using SourceRef = Engine::Ref<AudioSource>;

// A second of silence at a low rate: long enough to stay playing over a few frames.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds = 1.0f) {
    // The length in samples is seconds times rate: 100 for the default, 5 for the 0.05 s clip used
    // in the sweep test.
    const int rate = 100;
    return std::make_shared<Engine::AudioClip>(
        name, rate, 1, std::vector<int16_t>(static_cast<size_t>(seconds * rate), 0));
}

SoundEffect Effect(std::string id, float volume, std::vector<SoundEffect::Clip> clips) {
    return SoundEffect{std::move(id), volume, std::move(clips)};
}

class SfxManagerTest : public ::testing::Test {
  protected:
    // Builds the nodes and settings but runs no frame, so fields assigned after AddComponent are
    // in place when the manager starts. A test can still add components or change settings before
    // its first step.
    SfxManagerTest() {
        Engine::Node* managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        preferences = managers->AddComponent<Preferences>();
        mixer = std::make_shared<Engine::AudioMixer>();
        group = mixer->AddGroup("SFX", "SfxVolume");

        auto core = std::make_shared<SfxManagerConfig>();
        core->audioMixerGroup = group;
        auto catalogue = std::make_shared<SfxConfig>();
        catalogue->id = "default";
        // The effect "chime" has a volume of its own and one on its clip, to test the multiplying,
        // and "pair" has two clips for the random choice.
        catalogue->soundEffects = {
            Effect("click", 1, {{Clip("click")}}),
            Effect("chime", 0.8f, {{Clip("chime"), 0.5f}}),
            Effect("loop", 1, {{Clip("loop")}}),
            Effect("pair", 1, {{Clip("a")}, {Clip("b")}}),
        };
        // Kept to recognise this very clip, since other catalogues also have an effect called
        // "click".
        defaultClip = catalogue->soundEffects[0].clips[0].audioClip;

        Engine::Node* audio = tw.world().CreateNode("Audio");
        tw.world().CreateNode("SFXSource", audio);
        sfx = audio->AddComponent<SfxManager>();
        sfx->coreConfig = core;
        sfx->defaultSfxConfig = catalogue;
        audio->AddComponent<AudioManager>();
    }

    // Sources in the order they were handed out.
    std::vector<AudioSource*> Busy() const {
        std::vector<AudioSource*> out;
        for (const SourceRef& s : sfx->BusySources()) out.push_back(s.Get());
        return out;
    }
    // Free sources, with the next to be handed out at the front.
    std::vector<AudioSource*> Available() const {
        std::vector<AudioSource*> out;
        for (const SourceRef& s : sfx->AvailableSources()) out.push_back(s.Get());
        return out;
    }
    // Uses up all the sources when called on a fresh manager. The result of Play is dereferenced
    // unchecked, so the id must exist and start-up must have run.
    std::vector<AudioSource*> PlayEight(const char* id = "click") {
        std::vector<AudioSource*> out;
        for (int i = 0; i < SfxManager::SOURCE_COUNT; ++i)
            out.push_back(sfx->Play(id)->source.Get());
        return out;
    }

    ::Test::TestWorld tw;
    Preferences* preferences = nullptr;
    std::shared_ptr<Engine::AudioMixer> mixer;
    std::shared_ptr<Engine::AudioMixerGroup> group;
    std::shared_ptr<Engine::AudioClip> defaultClip;
    SfxManager* sfx = nullptr;
};

}  // namespace

TEST_F(SfxManagerTest, StartUpMakesEightSourcesOnTheSourceNodeRoutedToTheGroup) {
    EXPECT_FALSE(sfx->Play("click"));  // nothing to play on before start-up
    tw.Step();
    EXPECT_EQ(AudioManager::Sfx(), sfx);
    Engine::Node* holder = tw.world().FindNode("Audio/SFXSource");
    ASSERT_NE(holder, nullptr);
    std::set<AudioSource*> distinct;
    for (const SourceRef& s : sfx->Sources()) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->node(), holder);
        EXPECT_EQ(s->outputAudioMixerGroup, group);
        // A set drops repeats, so one source placed in two slots would leave fewer than eight.
        distinct.insert(s.Get());
    }
    EXPECT_EQ(distinct.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(sfx->AvailableSources()[i].Get(), sfx->Sources()[i].Get()) << i;
    EXPECT_TRUE(Busy().empty());
    ASSERT_EQ(sfx->sfxConfigs.size(), 1u);
    EXPECT_EQ(sfx->sfxConfigs[0], sfx->defaultSfxConfig);
}

TEST_F(SfxManagerTest, EightPlaysUseEverySourceInOrderAndTheNinthRestartsTheFirst) {
    tw.Step();
    const std::vector<AudioSource*> first = PlayEight();
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(first[i], sfx->Sources()[i].Get()) << i;
    EXPECT_TRUE(Available().empty());
    // Moves playback on, so that a time of 0 after the ninth play proves a restart.
    tw.Step(3);
    EXPECT_GT(first[0]->time(), 0.0f);
    auto ninth = sfx->Play("chime");
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->source.Get(), first[0]);
    EXPECT_EQ(first[0]->time(), 0.0f);  // restarted
    EXPECT_EQ(first[0]->clip->name(), "chime");
    // The old order turned by one: hand-outs two to eight, then the first.
    std::vector<AudioSource*> expected(first.begin() + 1, first.end());
    expected.push_back(first[0]);
    EXPECT_EQ(Busy(), expected);  // the taken source is now the newest hand-out
}

TEST_F(SfxManagerTest, ABusySourceIsTakenOverByTheOldestNotPlayingALoop) {
    struct Case {
        const char* what;
        std::vector<bool> looping;  // per hand-out, oldest first
        size_t taken;
    };
    tw.Step();
    // In the first row hand-outs 2 and 4 are both one-shots, and 2 is taken because it is older.
    // In the other rows all sources are alike, so age alone decides and index 0 is taken.
    for (const Case& c :
         {Case{"one-shot among loops", {true, true, false, true, false, true, true, true}, 2},
          Case{"all loops: the oldest", {true, true, true, true, true, true, true, true}, 0},
          Case{"no loops: the oldest",
               {false, false, false, false, false, false, false, false},
               0}}) {
        EventManager::Call<Events::Core::Init>();  // every source free again
        std::vector<AudioSource*> sources;
        for (bool loop : c.looping) {
            auto played = sfx->Play("loop");
            played->SetLoop(loop);
            sources.push_back(played->source.Get());
        }
        // All eight sources are busy here, so this ninth play has to take one over.
        EXPECT_EQ(sfx->Play("click")->source.Get(), sources[c.taken]) << c.what;
    }
}

TEST_F(SfxManagerTest, TheSweepFreesFinishedSourcesOnGameTimeOnly) {
    tw.Step();
    auto shortOne = sfx->Play("click");
    shortOne->source->clip = Clip("blip", 0.05f);
    // The new clip lasts 0.05 s and has ended well before the 0.25 s step is over, while the other
    // play lasts a full second and keeps its source.
    shortOne->source->Play();
    auto longOne = sfx->Play("click");
    tw.StepSeconds(0.25);
    EXPECT_FALSE(shortOne->IsPlaying());
    EXPECT_EQ(Busy(), std::vector<AudioSource*>{longOne->source.Get()});
    EXPECT_EQ(Available().back(), shortOne->source.Get());  // returned to the end, in order

    // With game time stopped the sweep waits; a play takes the finished busy source instead.
    tw.Step();
    EventManager::Call<Events::Core::Init>();
    // The time scale is set through a static call, so the last line puts it back to 1.
    Engine::Time::SetTimeScale(0);
    std::vector<AudioSource*> looping;
    for (int i = 0; i < SfxManager::SOURCE_COUNT; ++i) {
        auto played = sfx->Play("loop");
        played->SetLoop(true);
        looping.push_back(played->source.Get());
    }
    looping[3]->Stop();
    tw.StepSeconds(0.5);
    EXPECT_EQ(Busy().size(), 8u);
    // Hand-outs 0 to 2 are older but still play their loops. Source 3 was set to loop too, so what
    // counts is whether it is playing, not the loop setting alone.
    EXPECT_EQ(sfx->Play("click")->source.Get(), looping[3]);
    Engine::Time::SetTimeScale(1);
}

TEST_F(SfxManagerTest, OnlyDefaultCataloguesAnswerAPlayByName) {
    tw.Step();
    auto extra = std::make_shared<SfxConfig>();
    extra->id = "menu";
    extra->soundEffects = {Effect("swoosh", 1, {{Clip("swoosh")}}),
                           Effect("click", 1, {{Clip("menu-click")}})};
    sfx->AddConfig(extra);
    auto second = std::make_shared<SfxConfig>();
    second->id = "default";
    second->soundEffects = {Effect("swoosh", 1, {{Clip("default-swoosh")}}),
                            Effect("click", 1, {{Clip("late")}})};
    sfx->AddConfig(second);

    EXPECT_FALSE(sfx->Play("missing"));
    EXPECT_TRUE(Busy().empty());                                     // nothing taken for a miss
    // The later default catalogue has a "click" too, with the clip "late", which is not reached.
    EXPECT_EQ(sfx->Play("click")->clip, defaultClip);                // the first default catalogue
    EXPECT_EQ(sfx->Play("swoosh")->clip->name(), "default-swoosh");  // skipping "menu"
    EXPECT_EQ(sfx->Play("menu", "swoosh")->clip->name(), "swoosh");
    EXPECT_EQ(sfx->Play("menu", "click")->clip->name(), "menu-click");
    // "chime" exists in the default catalogue, but a play that names a catalogue does not fall
    // back to it.
    EXPECT_FALSE(sfx->Play("menu", "chime"));
    EXPECT_FALSE(sfx->Play("absent", "click"));
    auto dup = std::make_shared<SfxConfig>(*extra);
    dup->soundEffects = {Effect("swoosh", 1, {{Clip("dup")}})};
    sfx->AddConfig(dup);
    EXPECT_EQ(sfx->Play("menu", "swoosh")->clip->name(),
              "swoosh");  // the first catalogue of that name
}

TEST_F(SfxManagerTest, VolumesMultiplyAndFollowTheSoundSwitch) {
    tw.Step();
    auto on = sfx->Play("chime");
    ASSERT_TRUE(on);
    // Effect 0.8 times clip 0.5 is 0.4, so a further factor of 0.5 is applied to reach 0.2.
    EXPECT_FLOAT_EQ(on->volume, 0.2f);
    EXPECT_FLOAT_EQ(on->source->volume, 0.2f);
    on->SetVolumeModifier(0.5f);
    EXPECT_FLOAT_EQ(on->volumeModifier, 0.5f);
    // The modifier works on top of the play's volume: 0.2 times 0.5 is 0.1.
    EXPECT_FLOAT_EQ(on->source->volume, 0.1f);
    on->SetPitch(1.3f);
    EXPECT_FLOAT_EQ(on->source->pitch, 1.3f);

    preferences->SetSound(false);
    auto off = sfx->Play("chime");
    // With sound off Play still returns a handle and takes a source; only the volume is 0.
    EXPECT_FLOAT_EQ(off->volume, 0.0f);
    EXPECT_FLOAT_EQ(off->source->volume, 0.0f);
    preferences->SetSound(true);
    tw.Step();
    EXPECT_FLOAT_EQ(off->source->volume, 0.0f);  // started silent, stays silent
    // A reused source starts afresh at pitch 1.
    auto again = sfx->Play("chime");
    // The plays so far hold sources one to three. Five of these six take sources four to eight,
    // and the sixth comes back to the oldest, the one held by on, whose pitch was 1.3.
    for (int i = 0; i < 6; ++i) again = sfx->Play("chime");
    EXPECT_EQ(again->source.Get(), on->source.Get());
    EXPECT_FLOAT_EQ(again->source->pitch, 1.0f);
    EXPECT_FLOAT_EQ(on->source->volume, 0.2f);  // the old handle now speaks for the new play
}

TEST_F(SfxManagerTest, TheSoundSwitchDrivesTheMixerParameterEveryFrame) {
    tw.Step();
    auto playing = sfx->Play("click");
    // Starts at a value that no check expects, so a call that left it untouched would be noticed.
    float db = 1;
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_EQ(db, 0.0f);
    preferences->SetSound(false);
    // The mixer parameter is written during a frame, so a step must come between the switch and
    // the reading.
    tw.Step();
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_EQ(db, -80.0f);
    // By plain decibel arithmetic -80 dB is a gain of 0.0001, but the test expects an exact 0.
    EXPECT_EQ(playing->source->EffectiveVolume(), 0.0f);  // already playing sounds fall silent too
    preferences->SetSound(true);
    tw.Step();
    ASSERT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_EQ(db, 0.0f);
    // This play began with sound on and keeps its own volume through the mute, so it is heard
    // again, unlike one started silent.
    EXPECT_FLOAT_EQ(playing->source->EffectiveVolume(), 0.5f);
}

TEST_F(SfxManagerTest, EveryInitStopsAllEffectsAndFreesEverySource) {
    tw.Step();
    const std::vector<AudioSource*> played = PlayEight("loop");
    EventManager::Call<Events::Core::Init>();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FALSE(played[i]->isPlaying()) << i;
        // The free list must be back in its first order, not in the order of the last plays.
        EXPECT_EQ(sfx->AvailableSources()[i].Get(), sfx->Sources()[i].Get()) << i;
    }
    EXPECT_TRUE(Busy().empty());
}

TEST_F(SfxManagerTest, EachPlayPicksOneOfTheEffectsClipsAtRandom) {
    tw.Step();
    std::set<std::string> heard;
    // If both clips are equally likely, 64 plays miss one of them with a chance of 2 in 2^64, so
    // chance will not fail this test.
    for (int i = 0; i < 64; ++i) {
        auto played = sfx->Play("pair");
        EXPECT_EQ(played->source->clip, played->clip);
        heard.insert(played->clip->name());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b"}));
}

TEST_F(SfxManagerTest, StopEndsThePlayOfTheHandlesSource) {
    tw.Step();
    auto played = sfx->Play("loop");
    // A looping sound does not end by itself, so the silence below must come from Stop.
    played->SetLoop(true);
    sfx->Stop(*played);
    EXPECT_FALSE(played->IsPlaying());
    sfx->Stop(*played);  // a second stop is harmless
}

TEST_F(SfxManagerTest, WithALoadingQueueTheSourcesWaitForItsItem) {
    // Added before the first step, so the manager finds the queue at start-up and registers an
    // item there instead of making its sources at once.
    auto* resources = tw.world().FindNode("Managers")->AddComponent<ResourceManager>();
    tw.Step();
    EXPECT_FALSE(sfx->Sources()[0]);
    EXPECT_EQ(resources->PendingLoadingNames(), std::vector<std::string>{"SfxManager"});
    resources->ProcessLoadingQueue();
    // Gives the queued item frames in which to run; the sources exist only after that.
    tw.Step(2);
    EXPECT_TRUE(sfx->Sources()[0]);
    EXPECT_TRUE(sfx->Play("click"));
}

TEST_F(SfxManagerTest, APressOnAnAnimatedElementClicks) {
    tw.Step();
    Engine::Node* button = tw.world().CreateNode("Button");
    button->AddComponent<AnimatedUiElement>()->clickable = true;
    auto* handler = button->AddComponent<AnimatedUiElement::ClickHandler>();
    Engine::PointerEventData press;
    // The handler is called directly with a bare event, and no release follows: the press alone
    // makes the sound.
    handler->OnPointerDown(press);
    ASSERT_EQ(Busy().size(), 1u);
    EXPECT_EQ(Busy()[0]->clip, defaultClip);
    EXPECT_TRUE(Busy()[0]->isPlaying());
}
