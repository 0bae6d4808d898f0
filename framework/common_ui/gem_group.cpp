/*
 * Keeps the gem number on screen in step with the balance and gives feedback for collected gems.
 * SetCount only records a change; the next Update decides whether the number is written at once,
 * rolled, or held back until an absorbed particle or the timeout starts the roll. The count field
 * is the latest balance, countAfterAnimation the roll's target and tweeningCount the number last
 * shown. Init has to run first, since it finds the nodes and adds the listeners.
 */
#include "framework/common_ui/gem_group.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/events/ui_events.h"
#include "framework/core/haptics/vibration_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/ui/ui.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/level_manager.h"

namespace {

int32_t CurrentBalance() {
    return GemManager::instance ? GemManager::instance->GetGemCount() : 0;
}

}  // namespace

float GemGroup::Now() {
    return static_cast<float>(Engine::Time::realtimeSinceStartup());
}

void GemGroup::Init() {
    Singleton::SetInstance(this, instance);
    Engine::Node* textNode = node()->Find("Text");
    text = textNode ? textNode->GetComponent<Engine::Text>() : nullptr;
    icon = node()->Find("Icon");
    if (!text || !icon)
        Engine::Log::Warning("GemGroup: no \"Text\" or \"Icon\" below {}", node()->name());
    if (text) initialTextScale = text->node()->localScale();
    if (icon) initialIconScale = icon->localScale();
    // Init may run again: the flag keeps a second call from adding each listener twice, while the
    // nodes and resting scales are read afresh.
    if (!listenersInitialized) {
        listenersInitialized = true;
        EventManager::AddListener<Events::Core::Init>(this, [this] { OnInit(); });
        EventManager::AddListener<Events::Progression::AddGems>(
            this, [this](const Events::Progression::AddGems& e) { OnAddGems(e.count); });
        EventManager::AddListener<Events::Progression::GemCountChanged>(
            this, [this](const Events::Progression::GemCountChanged& e) { SetCount(e.gemCount); });
        EventManager::AddListener<Events::UI::GemParticleAbsorbed>(
            this, [this] { OnGemParticleAbsorbed(); });
    }
    OnInit();
}

void GemGroup::OnInit() {
    count = CurrentBalance();
    WriteCount(count);
    countTweener.Kill();
    countScaleTweener.Kill();
    countChanged = false;
    waitingForParticles = false;
    currentGemPitch = 1;
    particleWaitStartTime = 0;
    countAfterAnimation = count;
}

void GemGroup::Show() {
    Ui::SetActive(node(), true);
    // If the balance is unchanged, this still counts as a small change, so the next Update ends
    // any wait or roll and writes the number directly.
    SetCount(CurrentBalance());
}

void GemGroup::Hide() {
    Ui::SetActive(node(), false);
}

bool GemGroup::IsShowing() const {
    return Ui::IsActive(node());
}

void GemGroup::ForceFinishAnimations() {
    // The roll names the text's node as its target, so completing by node reaches it. The icon's
    // pulse runs on another node, and a wait for particles is not ended here.
    if (text) Engine::Tweens::Complete(text->node());
}

void GemGroup::SetCount(int32_t newCount) {
    countIncreased = newCount > count;
    // Widened before subtracting, so that two int32_t values far apart cannot overflow. From 10, a
    // change to 11 is small and a change to 15 is large.
    largeCountChange = std::llabs(static_cast<long long>(newCount) - count) > 1;
    count = newCount;
    countChanged = true;
}

void GemGroup::Update() {
    // Checked before countChanged, because the wait has to end even in a frame without a new
    // change.
    if (waitingForParticles && Now() - particleWaitStartTime > MAX_PARTICLE_WAIT)
        StopWaitingAndRoll();
    if (!countChanged) return;

    if (largeCountChange) {
        countAfterAnimation = count;
        if (!countIncreased) {
            countTweener.Kill();
            StopWaitingAndRoll();
        } else if (!waitingForParticles) {
            // The particles of the reward show the gems arriving; the number follows them.
            waitingForParticles = true;
            // Further large increases during the wait only move the target; the timeout still
            // counts from the first one.
            particleWaitStartTime = Now();
        }
    } else {
        countTweener.Kill();
        waitingForParticles = false;
        countAfterAnimation = count;
        WriteCount(count);
    }

    // Finishes an earlier pop first, so the text is back at its resting scale before a new pop
    // starts.
    countScaleTweener.Complete();
    if (!largeCountChange && countIncreased && text) {
        Engine::Node* textNode = text->node();
        textNode->SetLocalScale(ADD_GEM_TEXT_SCALE);
        countScaleTweener =
            Engine::Tweens::Scale(textNode, initialTextScale, ADD_GEM_TEXT_SCALE_DURATION)
                .SetEase(Engine::Ease::Linear)
                .SetRealTime();
    }
    countChanged = false;
}

void GemGroup::StopWaitingAndRoll() {
    waitingForParticles = false;
    RollCount();
}

void GemGroup::RollCount() {
    if (!text) return;
    // The roll starts from the number in the text, so one that interrupts another continues from
    // what the player sees. If the text does not parse, from_chars leaves shown at tweeningCount.
    // Rolling from 120 to 140 with OutQuad, the number reads 135 at half time, as three quarters
    // of the way is done by then.
    int32_t shown = tweeningCount;
    const std::string& current = text->text;
    std::from_chars(current.data(), current.data() + current.size(), shown);
    tweeningCount = shown;
    const int32_t target = countAfterAnimation;
    const float duration = countIncreased ? COUNT_UP_DURATION : COUNT_DOWN_DURATION;
    countTweener.Kill();
    countTweener =
        Engine::Tweens::Float(
            static_cast<float>(shown), static_cast<float>(target), duration,
            [this](float value) { WriteCount(static_cast<int32_t>(std::lround(value))); })
            .SetEase(Engine::Ease::OutQuad)
            .SetRealTime()
            .SetTarget(text->node());
}

void GemGroup::WriteCount(int32_t value) {
    tweeningCount = value;
    if (text) text->text = std::to_string(value);
}

void GemGroup::OnAddGems(int32_t added) {
    // A single gem from the race has no particle of its own.
    if (added != 1) return;
    PlayCollectSound();
    PulseIcon();
}

void GemGroup::OnGemParticleAbsorbed() {
    PlayCollectSound();
    PulseIcon();
    if (waitingForParticles) StopWaitingAndRoll();
    if (Now() - lastGemParticleVibrateTime > GEM_PARTICLE_VIBRATE_MIN_INTERVAL) {
        lastGemParticleVibrateTime = Now();
        VibrationManager::Selection();
    }
}

void GemGroup::PlayCollectSound() {
    const float now = Now();
    const bool bonusLevel = LevelManager::instance && LevelManager::instance->IsBonusLevel();
    // Notes in quick succession climb: 1, 1.02, 1.04 and so on. A pause longer than
    // GEM_PITCH_TIMEOUT starts again at 1, except in a bonus level. A note dropped by the interval
    // check below does not raise the pitch.
    if (now - lastGemPitchTime > GEM_PITCH_TIMEOUT && !bonusLevel) currentGemPitch = 1;
    if (now - lastGemSoundTime <= GEM_SOUND_MIN_INTERVAL) return;
    if (SfxManager* sfx = AudioManager::Sfx())
        if (auto note = sfx->Play("gem-pickup")) note->SetPitch(currentGemPitch);
    currentGemPitch += GEM_PITCH_STEP;
    lastGemPitchTime = now;
    lastGemSoundTime = now;
}

void GemGroup::PulseIcon() {
    const float now = Now();
    if (!icon || now - lastScaleTime < GEM_SCALE_MIN_INTERVAL) return;
    lastScaleTime = now;
    // The minimum interval is shorter than the pulse, so a new pulse can meet a running one;
    // completing that one first leaves a single tween on the icon's scale.
    gemScaleTweener.Complete();
    icon->SetLocalScale(GEM_ABSORB_SCALE);
    gemScaleTweener = Engine::Tweens::Scale(icon.Get(), initialIconScale, GEM_ABSORB_SCALE_DURATION)
                          .SetEase(Engine::Ease::Linear)
                          .SetRealTime();
}

void RegisterGemGroupTypes() {
    Engine::Reflect::Component<GemGroup>("GemGroup").Base<UiElement>();
}
