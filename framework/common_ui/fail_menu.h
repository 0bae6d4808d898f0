#pragma once
// The screen after a lost level: the "Level Failed" (or "Challenge Failed") banner with the
// level number and how far the run got, the new-record line, and a second chance: for ten
// seconds a rewarded advert revives the race, at most twice per level. Declining restarts the
// level; during a challenge the restarted scene opens the challenges menu on that challenge.
// Shown by the game's UI manager with the Events::Progression::Fail record as data.
#include <any>
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/ui/ui_element.h"

namespace Engine {
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace Engine

class FailMenu : public UiElement {
  public:
    static constexpr int32_t MAX_REVIVE_USE_COUNT = 2;
    static constexpr float SECOND_CHANCE_TIMEOUT = 10;
    // How long the unused second-chance panel takes to fade away.
    static constexpr float SECOND_CHANCE_FADE_DURATION = 0.3f;
    static constexpr float BANNER_POP_DURATION = 0.25f;

    void Start() override;
    void OnShow(const std::any& data) override;
    bool OnShowRequiresData() override { return true; }
    bool HandleBackButton() override;

    // The revive button of the second-chance panel.
    void OnAdButtonPressed();
    // The decline button.
    void OnRestartPressed();

    int32_t GetReviveUseCount() const { return reviveUseCount; }
    // Whether a fail with this record may be revived now.
    bool CanOfferSecondChance(const Events::Progression::Fail& fail) const;

  private:
    void FindNodes();
    void WireButtons();
    void ShowTexts(const Events::Progression::Fail& fail);
    void PopBanner();
    void ShowSecondChance(bool offered);
    void ShowNewRecord();
    Engine::Routine Countdown();

    Engine::Ref<Engine::Node> banner;
    Engine::Ref<Engine::Node> bannerText;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> levelNumberText;
    Engine::Ref<Engine::CanvasGroup> secondChance;
    Engine::Ref<Engine::Image> circle;
    Engine::Ref<Engine::Node> newRecordTitle;
    Engine::Ref<Engine::Text> newRecordScore;
    Engine::Ref<Engine::Text> declineText;
    Engine::Tween circleTweener;
    int32_t reviveUseCount = 0;
    bool challengeActive = false;
    bool nodesFound = false;
};
