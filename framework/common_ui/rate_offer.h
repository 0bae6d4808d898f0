#pragma once
// The rating prompt: one to five stars, then the rate button, which sends players who gave
// four or five to the store's rate page; ratings of one to three only close the prompt. The
// close button fades in only after 3 seconds, so the prompt is read before it is dismissed.
#include <cstdint>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/ui/ui_element.h"

class RateOffer final : public UiElement {
  public:
    static constexpr int32_t STAR_COUNT = 5;
    static constexpr int32_t STORE_RATING = 4;  // from this rating on the store page opens
    static constexpr float CLOSE_BUTTON_DELAY = 3.0f;

    int32_t selectedRating = 0;  // 0: no star chosen
    Engine::Ref<Engine::Node> box;
    Engine::Ref<Engine::Node> starsParent;
    Engine::Ref<Engine::Button> rateButton;
    Engine::Ref<Engine::Node> rateButtonLight;
    Engine::Ref<Engine::CanvasGroup> closeButton;

    void OnShow() override;
    bool HandleBackButton() override;

    void OnStarClicked(int32_t index);
    void OnRateClicked();
    void OnCloseClicked();

  private:
    void FindNodes();
    Engine::Routine ShowCloseButton();

    bool bound = false;
};
