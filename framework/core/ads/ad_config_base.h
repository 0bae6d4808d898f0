#pragma once
// Where AdManager reads how many seconds must pass between interstitials. A game derives its
// own config to change it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"

class AdConfigBase : public Engine::Component {
  public:
    static constexpr float INTERSTITIAL_AD_INTERVAL = 0.0f;
    static inline Singleton::Instance<AdConfigBase> instance;

    void Awake() override;
    virtual float GetInterstitialAdInterval() { return INTERSTITIAL_AD_INTERVAL; }
};
