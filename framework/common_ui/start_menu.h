#pragma once
// The screen shown while a level waits to begin: settings and Instagram buttons, the optional
// full-screen tap area that starts the race, and the bar of bottom buttons (rate, challenges
// and others) that slides up from the bottom edge. Which buttons exist, in which order and from
// which level each unlocks is the common UI configuration's; their looks are StartMenuConfig's.
//
// Shown by the game's UI manager with the slide-in delay in seconds (a float) as its data.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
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
    // The unlocked face shows with the button usable; the locked one with its level.
    static constexpr std::array<const char*, 4> UNLOCKED_FACE = {"Base", "Text", "Icon", "Shine"};
    static constexpr std::array<const char*, 3> LOCKED_FACE = {"LockedBase", "LockIcon",
                                                               "LockText"};
    // What a show sets on the bar button of one entry, found once the bar is built (it is
    // built once): a show would otherwise search each button for a dozen parts by name.
    struct BarButtonParts {
        Engine::Ref<Engine::Node> button;  // none: the bar has no button in the entry's place
        std::array<Engine::Ref<Engine::Node>, UNLOCKED_FACE.size()> unlockedFace;
        std::array<Engine::Ref<Engine::Node>, LOCKED_FACE.size()> lockedFace;
        Engine::Ref<Engine::Text> lockText;
        Engine::Ref<Engine::Button> click;
        Engine::Ref<Engine::Node> badges;
    };

    void BindButtons();
    void BuildBar();
    void LayOutBar();
    void UpdateBadges();
    void UpdateLocks();
    Engine::Routine ShowButtonsOnStart(float delay);
    Engine::Routine RateRoutine();
    void PlaceBar(bool show, bool force);
    Engine::Node* Bar();
    Engine::Node* BarButton(size_t entry);
    void FindBarButtonParts();

    bool buttonsBound = false;
    Engine::Ref<Engine::Node> bar_;
    std::vector<BarButtonParts> barButtons_;  // one per entry of the configuration
};
