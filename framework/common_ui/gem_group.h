#pragma once
// The gem counter. Its number follows GemManager's balance through events: a large increase
// waits for the first gem particle to arrive (at most MAX_PARTICLE_WAIT) and then rolls up, a
// decrease rolls down at once, a single gem just ticks over with a pop of the number. Every
// absorbed particle pulses the icon, plays a rising note and ticks the phone, each rate-limited.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/text.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/ui_element.h"

class GemGroup : public UiElement {
  public:
    static inline const Engine::Vector3 ADD_GEM_TEXT_SCALE{1.2f, 1.2f, 1};
    static inline const Engine::Vector3 GEM_ABSORB_SCALE{1.2f, 1.2f, 1};
    static constexpr float MAX_PARTICLE_WAIT = 2;
    static constexpr float GEM_PITCH_STEP = 0.02f;
    static constexpr float GEM_PITCH_TIMEOUT = 0.5f;
    static constexpr float GEM_SOUND_MIN_INTERVAL = 0.03f;
    static constexpr float GEM_SCALE_MIN_INTERVAL = 0.03f;
    static constexpr float GEM_PARTICLE_VIBRATE_MIN_INTERVAL = 0.05f;
    static constexpr float COUNT_UP_DURATION = 0.75f;
    static constexpr float COUNT_DOWN_DURATION = 0.4f;
    static constexpr float ADD_GEM_TEXT_SCALE_DURATION = 0.2f;
    static constexpr float GEM_ABSORB_SCALE_DURATION = 0.05f;

    static inline Singleton::Instance<GemGroup> instance;

    bool listenersInitialized = false;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Node> icon;
    Engine::Vector3 initialTextScale{1, 1, 1};
    Engine::Vector3 initialIconScale{1, 1, 1};
    Engine::Tween countScaleTweener;
    Engine::Tween gemScaleTweener;
    Engine::Tween countTweener;
    int32_t count = 0;
    int32_t tweeningCount = 0;
    bool countChanged = false;
    bool countIncreased = false;
    bool largeCountChange = false;
    bool waitingForParticles = false;
    float particleWaitStartTime = 0;
    int32_t countAfterAnimation = 0;
    float currentGemPitch = 1;
    // Real-time stamps; far in the past, so the first of each is never held back.
    float lastGemPitchTime = -1000;
    float lastGemSoundTime = -1000;
    float lastGemParticleVibrateTime = -1000;
    float lastScaleTime = -1000;

    void Init();
    void Show();
    void Hide();
    bool IsShowing() const;
    void ForceFinishAnimations();

    void Update() override;

  private:
    void OnInit();
    void SetCount(int32_t newCount);
    void OnAddGems(int32_t added);
    void OnGemParticleAbsorbed();
    void StopWaitingAndRoll();
    void RollCount();
    void WriteCount(int32_t value);
    void PlayCollectSound();
    void PulseIcon();
    static float Now();
};
