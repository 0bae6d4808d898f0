#pragma once
// The menu after a won bonus level: it counts the gems picked up in the level and offers to
// multiply them for a rewarded video; "no thanks" comes only after a pause. Either way the
// game scene restarts and the common levels resume. Every wait runs on real time.
#include <cstdint>

#include "engine/core/core.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/ui_element.h"

class BonusWinMenu : public UiElement {
  public:
    static constexpr int32_t CLAIM_MULTIPLIER = 5;
    static inline Singleton::Instance<BonusWinMenu> instance;

    Engine::Ref<Engine::Node> banner;
    Engine::Ref<Engine::Node> texts;
    Engine::Ref<Engine::Node> collectedGroup;
    Engine::Ref<Engine::Node> claimButton;
    Engine::Ref<Engine::Node> noThanksButton;
    int32_t collectedGems = 0;

    // Open, and no choice made yet.
    bool Showing() const { return showing_; }

    void Awake() override;
    void OnShow() override;
    void OnHide() override;
    void OnClaimPressed();
    void OnNoThanksPressed();

  private:
    Engine::Routine ShowRoutine();
    Engine::Routine BannerTextRoutine();
    Engine::Routine ClaimedRoutine();
    void FindNodes();

    bool showing_ = false;
};
