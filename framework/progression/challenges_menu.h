#pragma once
// The screen on which the player picks one of the 15 challenges: a scrolling list of numbered
// buttons coloured along a blue-green-yellow-red gradient. A challenge opens once every one
// before it is finished; every third must in addition be unlocked once by a rewarded video.
// An open challenge's button opens the challenge box (number, description, start); one that
// still needs its video opens the video box.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "framework/core/ui/ui_element.h"

class AnimatedUiElement;

class ChallengesMenu final : public UiElement {
  public:
    static constexpr Engine::Color FIRST_COLOR{0, 0.654902f, 1, 1};
    static constexpr Engine::Color SECOND_COLOR{0, 1, 0.3f, 1};
    static constexpr Engine::Color THIRD_COLOR{1, 1, 0, 1};
    static constexpr Engine::Color LAST_COLOR{1, 0, 0, 1};
    static constexpr float FINISHED_BRIGHTNESS = 0.75f;
    static constexpr float APPEAR_INTERVAL = 0.03f;
    static constexpr float APPEAR_INTERVAL_UNDER_BOX = 0.015f;
    static constexpr const char* REWARDED_ZONE = "unlock-challenge";

    Engine::Ref<Engine::Node> challenges;
    Engine::Ref<Engine::CanvasGroup> challengeBoxGroup;
    Engine::Ref<Engine::CanvasGroup> videoBoxGroup;
    bool initialized = false;

    void OnShow() override;
    bool HandleBackButton() override;

    void ShowChallenge(int32_t challengeIndex);
    void HideChallenge();
    void OnChallengeBoxCancelPressed() { HideChallenge(); }
    void ShowVideoBox(int32_t challengeIndex);
    void HideVideoBox();
    void UpdateButtons();
    void OnBackButtonPressed();
    void OnChallengeClicked(int32_t index);

    static bool IsChallengeLocked(int32_t index);
    static bool IsVideoLocked(int32_t index);
    static float GetChallengeBrightness(int32_t index);
    static bool IsAnyChallengeVideoLocked();
    // The colour of button `index` of `count`, before the brightness of a finished challenge.
    static Engine::Color GradientColor(int32_t index, int32_t count, bool locked);

  private:
    // What showing the menu changes on each button, found once.
    struct ButtonParts {
        Engine::Ref<Engine::Node> node;
        Engine::Ref<AnimatedUiElement> animated;  // the button's own appear
        Engine::Ref<Engine::Image> image;
        Engine::Ref<Engine::Node> lock, number, video, check;
        int look = -1;  // locked, finished and video bits as last dressed; -1: not yet
    };
    std::vector<ButtonParts> buttons;
    Engine::Ref<Engine::ScrollRect> scroll;

    void Initialize();
    Engine::Routine AppearRoutine();
};
