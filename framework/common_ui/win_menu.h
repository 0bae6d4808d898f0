#pragma once
// The screen after a won common or challenge level: the banner with the level's number, the
// perfect badge, then the reward button (paying the level's gems with a burst of particles)
// or the next button, and, when due, the social-account offer in between. Every path ends by
// restarting the game scene. All waits and tweens run on real time.
//
// Shown by the game's UI manager with the Events::Progression::Win record as its data.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/ui/ui_element.h"

class WinMenu : public UiElement {
  public:
    static constexpr float BANNER_SCALE_DURATION = 0.25f;
    static constexpr float BANNER_TEXTS_DELAY = 0.5f;
    static constexpr float PERFECT_DELAY = 0.4f;
    static constexpr float PERFECT_REWARD_FADE_DELAY = 0.3f;
    static constexpr float PERFECT_REWARD_FADE_DURATION = 0.5f;
    static constexpr float REWARD_DELAY = 0.8f;
    static constexpr float BUTTON_DELAY = 0.1f;
    static constexpr float REPLAYED_CHALLENGE_RESTART_DELAY = 1.7f;
    static constexpr float OFFER_AFTER_PAYOUT_DELAY = 0.8f;
    static constexpr float RESTART_AFTER_PAYOUT_DELAY = 1.6f;
    static constexpr int32_t REWARD_PARTICLES = 30;
    static constexpr int32_t PERFECT_REWARD_PARTICLES = 5;
    static constexpr int32_t INSTAGRAM_OFFER_REWARD = 50;
    static constexpr int32_t INSTAGRAM_OFFER_PARTICLES = 30;
    static constexpr float INSTAGRAM_REWARD_DELAY = 0.3f;
    // Time the network's own app has to take over before the browser is tried.
    static constexpr float INSTAGRAM_APP_WAIT = 1.0f;

    Engine::Ref<Engine::Node> banner;
    Engine::Ref<Engine::Node> texts;
    Engine::Ref<Engine::Node> perfect;
    Engine::Ref<Engine::CanvasGroup> perfectReward;
    Engine::Ref<Engine::Node> rewardButton;
    Engine::Ref<Engine::Node> nextButton;
    Engine::Ref<Engine::CanvasGroup> skinOffer;
    Engine::Ref<Engine::CanvasGroup> chestRoomOffer;
    Engine::Ref<Engine::CanvasGroup> instagramOffer;
    bool rewardsButtonPressed = false;
    int32_t levelRewardGems = 0;
    bool shouldShowChestRoom = false;
    bool shouldShowSkinOffer = false;
    bool wasChallenge = false;
    bool wasPerfect = false;
    bool instagramOfferAcceptedOnce = false;
    bool gameLostFocus = false;

    bool OnShowRequiresData() override { return true; }
    void OnShow(const std::any& data) override;

    void OnGetRewardsPressed();
    void OnNextPressed();
    void OnInstagramOfferAccepted();
    void OnSkinOfferAccepted() {}
    void OnSkinOfferDeclined();
    void OnChestRoomButtonPressed();

    void OnApplicationPause(bool paused) override;

  private:
    void FindNodes();
    void BindButtons();
    void ShowInstagramOffer();
    void ShowSkinOffer();
    void ShowChestRoomOffer();
    static void RestartGameScene();
    Engine::Routine ShowBannerTexts();
    Engine::Routine ShowPerfect(int32_t extraGems);
    Engine::Routine RestartAfter(float seconds);
    Engine::Routine Reward();
    Engine::Routine PayOut();
    Engine::Routine PayInstagramReward();
    Engine::Routine OpenInstagram();

    Events::Progression::Win data;
    bool buttonsBound = false;
};
