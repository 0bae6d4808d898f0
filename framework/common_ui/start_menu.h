#pragma once
// The screen shown while a level waits to begin: settings and Instagram buttons, the optional
// full-screen tap area that starts the race, and the bar of bottom buttons (rate, challenges
// and others) that slides up from the bottom edge. Which buttons exist, in which order and from
// which level each unlocks is the common UI configuration's; their looks are StartMenuConfig's.
//
// Shown by the game's UI manager with the slide-in delay in seconds (a float) as its data.
#include <cstdint>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/common_ui/common_ui_config.h"
#include "framework/common_ui/start_menu_config.h"
#include "framework/core/ui/ui_element.h"

class StartMenu final : public UiElement {
  public:
    static constexpr float BAR_HIDE_OFFSET = 50;
    static constexpr float BAR_SLIDE_DURATION = 0.2f;
    static constexpr float RATE_DELAY = 0.1f;

    std::shared_ptr<const StartMenuConfig> config;
    bool rateInProgress = false;
    float buttonsBarInitialY = -1;  // -1: not yet measured
    float buttonsBarHeight = -1;
    bool buttonsBarCreated = false;

    bool OnShowRequiresData() override { return true; }
    void OnShow(const std::any& data) override;
    void OnHide() override;

    void OnSettingsButtonPressed();
    void OnChallengesButtonPressed();
    void OnRateButtonPressed();
    void OnShareButtonPressed();
    void OnInstagramButtonClicked();
    void OnSkinsButtonPressed() {}

    // The rules of the bar, for the player's common level number.
    static bool IsLocked(const BottomButtonData& entry, int32_t level) {
        return level < entry.lockLevel;
    }
    static int32_t WantedBadgeCount(const BottomButtonData& entry, int32_t level,
                                    bool challengesNotificationDue, int32_t badgeNodes);
    static bool MayShowButtons(const CommonUiConfig& ui, int32_t level) {
        return level >= ui.startMenuMinLevel && !ui.startMenuBottomButtons.empty();
    }

    void Start() override;

  private:
    void BindButtons();
    void BuildBar();
    void LayOutBar();
    void UpdateBadges();
    void UpdateLocks();
    Engine::Routine ShowButtonsOnStart(float delay);
    Engine::Routine RateRoutine();
    void PlaceBar(bool show, bool force);
    Engine::Node* Bar() const;
    Engine::Node* BarButton(size_t entry) const;

    bool buttonsBound = false;
};
