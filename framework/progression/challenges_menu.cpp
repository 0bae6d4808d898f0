/*
 * Turns the challenge records held by ChallengesManager into the look of the list buttons, and a
 * click on a button into one of two boxes. Each show stops what the last one left running, binds
 * the nodes if that has not happened yet, closes both boxes, dresses the buttons and then lets
 * them appear one after another. The static lock and brightness queries read the manager directly,
 * so they work without a menu on screen. The position of a button in the list is the zero-based
 * index of its challenge throughout.
 */
#include "framework/progression/challenges_menu.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "framework/core/sound/audio_manager.h"
#include "framework/core/ui/animated_ui_element.h"
#include "framework/core/ui/ui.h"
#include "framework/core/ui/ui_lookup.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/challenges_menu_boxes.h"

using namespace Engine;

namespace {

// Null without a manager or for an index with no challenge; the helpers below take null as
// unfinished and still waiting for its video.
Challenge* ChallengeAt(int32_t index) {
    ChallengesManager* manager = ChallengesManager::instance.Get();
    return manager ? manager->GetChallenge(index) : nullptr;
}

bool IsFinished(const Challenge* challenge) {
    return challenge && challenge->IsFinishedOnce();
}

// Every third challenge waits for one watched video.
bool NeedsVideo(const Challenge* challenge, int32_t index) {
    // The index is zero-based, so 2, 5, 8, 11 and 14 qualify, the buttons numbered 3, 6, 9, 12 and
    // 15.
    return (index + 1) % 3 == 0 && !(challenge && challenge->IsSpecialUnlockConditionComplete());
}

float Brightness(bool finished) {
    return finished ? ChallengesMenu::FINISHED_BRIGHTNESS : 1.0f;
}

void PlayAppear(Node* node) {
    if (auto* animated = node ? node->GetComponent<AnimatedUiElement>() : nullptr)
        animated->Appear();
}
}  // namespace

// Index 0 has nothing before it and is open even when no manager exists; a challenge that cannot
// be found counts as unfinished and locks those after it.
bool ChallengesMenu::IsChallengeLocked(int32_t index) {
    // Open exactly when every challenge before it is finished.
    for (int32_t i = 0; i < index; ++i)
        if (!IsFinished(ChallengeAt(i))) return true;
    return false;
}

bool ChallengesMenu::IsVideoLocked(int32_t index) {
    return NeedsVideo(ChallengeAt(index), index);
}

float ChallengesMenu::GetChallengeBrightness(int32_t index) {
    return Brightness(IsFinished(ChallengeAt(index)));
}

// True when watching a video would open something right now. With the first two challenges
// finished and the third not yet unlocked, index 2 answers true; while the second is unfinished,
// index 2 is still locked and does not count.
bool ChallengesMenu::IsAnyChallengeVideoLocked() {
    const ChallengesManager* manager = ChallengesManager::instance.Get();
    if (!manager || !manager->IsInitialized()) return false;
    for (int32_t i = 0; i < ChallengesManager::CHALLENGE_COUNT; ++i)
        if (!IsChallengeLocked(i) && IsVideoLocked(i)) return true;
    return false;
}

Color ChallengesMenu::GradientColor(int32_t index, int32_t count, bool locked) {
    if (locked) {
        // Locked buttons darken down the list: of 15, index 0 gets a grey of 0.70 and index 14 one
        // of 0.28.
        const float g =
            0.45f / static_cast<float>(count) * static_cast<float>(count - index) + 0.25f;
        return {g, g, g, 1};
    }
    // The colours meet at 40 and 60 percent of the list. With 15 buttons a is 6 and b is 9: index
    // 3 lies halfway between the first two colours, index 6 is exactly the second, index 9 the
    // third, and index 14 stops at 5/6 of the way to the last.
    const auto a = static_cast<int32_t>(std::floor(0.4 * count));
    const auto b = static_cast<int32_t>(std::floor(0.6 * count));
    const auto t = [](int32_t from, int32_t to, int32_t i) {
        // The range is never empty for an index from 0 to count - 1, because each branch below is
        // taken only when its upper bound lies above the index; that keeps the division from zero.
        return static_cast<float>(i - from) / static_cast<float>(to - from);
    };
    if (index < a) return Color::Lerp(FIRST_COLOR, SECOND_COLOR, t(0, a, index));
    if (index < b) return Color::Lerp(SECOND_COLOR, THIRD_COLOR, t(a, b, index));
    return Color::Lerp(THIRD_COLOR, LAST_COLOR, t(b, count, index));
}

void ChallengesMenu::Initialize() {
    // A second pass would add every listener again and double the entries in buttons, so the flag
    // is set first and a node that was not found is not looked for again.
    if (initialized) return;
    initialized = true;
    challenges = UiLookup::FindNode(node(), "ScrollRect/ListParent/Challenges", "ChallengesMenu");
    challengeBoxGroup = UiLookup::Find<CanvasGroup>(node(), "ChallengeBox", "ChallengesMenu");
    videoBoxGroup = UiLookup::Find<CanvasGroup>(node(), "VideoBox", "ChallengesMenu");
    UiLookup::BindButton(this, "Header/BackButton", [this] { OnBackButtonPressed(); });
    if (Node* view = node()->Find("ScrollRect")) scroll = view->GetComponent<ScrollRect>();
    if (!challenges) return;
    for (size_t i = 0; i < challenges->childCount(); ++i) {
        Node* child = challenges->GetChild(i);
        auto* button = child->GetComponent<Button>();
        const auto index = static_cast<int32_t>(i);
        if (button) button->onClick.AddListener([this, index] { OnChallengeClicked(index); }, this);
        // An entry is added even for a child without a Button, which keeps the position in buttons
        // equal to the challenge index that UpdateButtons relies on.
        buttons.push_back({child, child->GetComponent<AnimatedUiElement>(),
                           UiLookup::Find<Image>(child, "Button", "ChallengesMenu"),
                           child->Find("Lock"), child->Find("NumberLayout/Number"),
                           child->Find("NumberLayout/Video"), child->Find("CheckMark")});
    }
}

void ChallengesMenu::OnShow() {
    // An appearance still running from an earlier show would otherwise go on beside the new one
    // and work on the same buttons.
    StopAllRoutines();
    Initialize();
    if (scroll) scroll->SetNormalizedPosition({1, 1});
    for (CanvasGroup* box : {challengeBoxGroup.Get(), videoBoxGroup.Get()}) {
        if (!box) continue;
        Ui::MakeInvisible(box);
        // HandleBackButton reads this flag as "the box is open", so it has to be cleared along
        // with the visibility.
        box->blocksRaycasts = false;
    }
    UpdateButtons();
    StartRoutine(AppearRoutine());
}

// The rules of IsChallengeLocked, IsVideoLocked and GetChallengeBrightness in one pass over
// the challenges. A button is dressed again only when its look changed since it was last
// dressed (nothing else sets these parts): most shows find every button as the last one left
// it. Its marks pop in on every show all the same.
void ChallengesMenu::UpdateButtons() {
    const ChallengesManager* manager = ChallengesManager::instance.Get();
    const auto count = static_cast<int32_t>(buttons.size());
    bool allBeforeFinished = true;
    for (int32_t i = 0; i < count; ++i) {
        const Challenge* challenge = manager ? manager->GetChallenge(i) : nullptr;
        const bool locked = !allBeforeFinished;
        const bool finished = IsFinished(challenge);
        // Updated after locked is taken, so a challenge's own result affects only those after it,
        // and before the node check, so a button whose node is gone still counts. With only index
        // 0 finished, button 1 is open and button 2 onward is locked.
        allBeforeFinished = allBeforeFinished && finished;
        ButtonParts& parts = buttons[static_cast<size_t>(i)];
        if (!parts.node) continue;
        const bool showVideo = !locked && NeedsVideo(challenge, i);
        // An open challenge waiting for its video gives 4, the same one unlocked gives 0 and
        // finished gives 2. The initial -1 matches no combination, so the first pass dresses every
        // button.
        const int look = (locked ? 1 : 0) | (finished ? 2 : 0) | (showVideo ? 4 : 0);
        if (look != parts.look) {
            parts.look = look;
            if (Image* image = parts.image.Get())
                image->color = locked ? GradientColor(i, count, true)
                                      : GradientColor(i, count, false) * Brightness(finished);
            UiLookup::SetActive(parts.lock.Get(), locked);
            UiLookup::SetActive(parts.number.Get(), !locked);
            UiLookup::SetActive(parts.video.Get(), showVideo);
            UiLookup::SetActive(parts.check.Get(), finished);
        }
        if (showVideo) PlayAppear(parts.video.Get());
        if (finished) PlayAppear(parts.check.Get());
    }
}

Routine ChallengesMenu::AppearRoutine() {
    // All buttons are hidden before the first wait; otherwise the later ones would be seen
    // standing there until their turn came.
    for (const ButtonParts& parts : buttons)
        if (AnimatedUiElement* animated = parts.animated.Get()) animated->SetInvisible(true);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (AnimatedUiElement* animated = buttons[i].animated.Get()) animated->Appear();
        // Asked again at each step, so a box opened halfway speeds up the remaining buttons.
        // Fifteen buttons take about 0.45 seconds, or 0.225 under the box.
        const bool boxUp = challengeBoxGroup && challengeBoxGroup->node()->activeSelf();
        co_await RealSeconds(boxUp ? APPEAR_INTERVAL_UNDER_BOX : APPEAR_INTERVAL);
    }
}

// The locks are read afresh at the click. The order matters: a challenge that is both locked and
// waiting for its video does nothing, so no video is offered before its turn.
void ChallengesMenu::OnChallengeClicked(int32_t index) {
    if (IsChallengeLocked(index)) return;
    if (IsVideoLocked(index)) {
        ShowVideoBox(index);
    } else {
        ShowChallenge(index);
    }
}

void ChallengesMenu::ShowChallenge(int32_t challengeIndex) {
    // The box can be asked for before the menu was first shown, and the group is only known after
    // binding. The locks are not checked here; that is up to the caller.
    Initialize();
    CanvasGroup* group = challengeBoxGroup.Get();
    if (!group) return;
    Ui::Show(group, true, true);
    if (auto* box = group->node()->GetComponent<ChallengesMenuChallengeBox>())
        box->OnOpen(challengeIndex);
}

void ChallengesMenu::HideChallenge() {
    if (challengeBoxGroup) Ui::Hide(challengeBoxGroup.Get(), true, true);
}

void ChallengesMenu::ShowVideoBox(int32_t challengeIndex) {
    Initialize();
    CanvasGroup* group = videoBoxGroup.Get();
    if (!group) return;
    Ui::Show(group, true, true);
    if (auto* box = group->node()->GetComponent<ChallengesMenuVideoLockBox>())
        box->OnOpen(challengeIndex);
}

void ChallengesMenu::HideVideoBox() {
    if (videoBoxGroup) Ui::Hide(videoBoxGroup.Get(), true, true);
}

void ChallengesMenu::OnBackButtonPressed() {
    // The menu does not hide itself but asks the main UI manager by name; without one the press
    // has no effect.
    if (UiManagerBase* ui = UiManagerBase::main.Get()) ui->Invoke("HideChallengesMenu");
}

// Closes one layer per press: an open box first, the menu only when neither box is open. The click
// sound belongs to leaving the menu, and the key is reported as handled in every case.
bool ChallengesMenu::HandleBackButton() {
    if (challengeBoxGroup && challengeBoxGroup->blocksRaycasts) {
        HideChallenge();
        return true;
    }
    // The video box is a box over the list as well: the key closes it first.
    if (videoBoxGroup && videoBoxGroup->blocksRaycasts) {
        HideVideoBox();
        return true;
    }
    if (SfxManager* sfx = AudioManager::Sfx()) sfx->Play("click");
    OnBackButtonPressed();
    return true;
}

void RegisterChallengesMenuTypes() {
    Reflect::Component<ChallengesMenu>("ChallengesMenu").Base<UiElement>();
}
