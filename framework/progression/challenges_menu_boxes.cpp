/*
 * Fills a box each time it opens and gives its buttons their actions for the chosen challenge. The
 * challenge box starts that challenge; the video box asks for a rewarded advert, and its reward
 * marks the challenge as unlocked and leads on to the challenge box. Both reach the menu through
 * their parent node to be closed. The start action is replaced on each opening, while the close
 * action stays the same.
 */
#include "framework/progression/challenges_menu_boxes.h"

#include <string>

#include "engine/assets/reflection.h"
#include "engine/ui/text.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/ui/ui_lookup.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/challenges_menu.h"

using namespace Engine;

namespace {

// Looks at the direct parent only; a box placed deeper gets null, and its close button then does
// nothing.
ChallengesMenu* MenuAbove(const Component* box) {
    Node* parent = box->node()->parent();
    return parent ? parent->GetComponent<ChallengesMenu>() : nullptr;
}

void SetTitle(const Component* box, int32_t challengeIndex) {
    // Players count from 1, so index 2 is shown as "Challenge #3".
    if (auto* title = UiLookup::Find<Text>(box->node(), "Box/TopBar/Title", box->node()->name()))
        title->text = "Challenge #" + std::to_string(challengeIndex + 1);
}

// The start button's listeners are replaced, so it does only what this opening asks.
template <class F>
void SetStart(Component* box, F&& action) {
    auto* start = UiLookup::Find<Button>(box->node(), "Box/Buttons/Start", box->node()->name());
    if (!start) return;
    // Without this, a click would also run the actions of the challenges opened earlier, since
    // each opening adds a listener holding its own index.
    start->onClick.RemoveAllListeners();
    start->onClick.AddListener(std::forward<F>(action), box);
}

// Bound once: the box's own close button.
template <class F>
void BindClose(Component* box, F&& action) {
    auto* close = box->node()->Find("Box/TopBar/CloseButton");
    auto* button = close ? close->GetComponent<Button>() : nullptr;
    // The action stays for later openings, so it must not depend on the challenge shown; the
    // callers capture only the box.
    if (button && button->onClick.listenerCount() == 0)
        button->onClick.AddListener(std::forward<F>(action), box);
}
}  // namespace

void ChallengesMenuChallengeBox::OnOpen(int32_t challengeIndex) {
    SetTitle(this, challengeIndex);
    ChallengesManager* manager = ChallengesManager::instance.Get();
    if (auto* description = UiLookup::Find<Text>(node(), "Box/Description", node()->name()))
        description->text = manager ? manager->GetChallengeDescription(challengeIndex) : "";
    SetStart(this, [challengeIndex] {
        if (ChallengesManager* challenges = ChallengesManager::instance.Get())
            challenges->StartChallenge(challengeIndex);
    });
    BindClose(this, [this] {
        if (ChallengesMenu* menu = MenuAbove(this)) menu->OnChallengeBoxCancelPressed();
    });
}

void ChallengesMenuVideoLockBox::OnOpen(int32_t challengeIndex) {
    SetTitle(this, challengeIndex);
    SetStart(this, [this, challengeIndex] {
        AdManager* ads = AdManager::instance.Get();
        if (!ads) return;
        // The advert can outlast the box, so the reward callback holds a handle and does nothing
        // once the box is gone.
        Ref<ChallengesMenuVideoLockBox> self(this);
        ads->ShowRewardedAd(ChallengesMenu::REWARDED_ZONE, [self, challengeIndex] {
            if (self) self->OnVideoWatched(challengeIndex);
        });
    });
    BindClose(this, [this] { OnClosePressed(); });
}

void ChallengesMenuVideoLockBox::OnClosePressed() {
    if (ChallengesMenu* menu = MenuAbove(this)) menu->HideVideoBox();
}

// The flag is set before UpdateButtons, which reads it to take the video mark off the button; for
// index 2 the look goes from 4 to 0. The video box closes before the challenge box opens. Saving
// comes after the flag and does not depend on the menu being found.
void ChallengesMenuVideoLockBox::OnVideoWatched(int32_t challengeIndex) {
    ChallengesManager* manager = ChallengesManager::instance.Get();
    if (Challenge* challenge = manager ? manager->GetChallenge(challengeIndex) : nullptr)
        challenge->SetSpecialUnlockConditionComplete(true);
    if (ChallengesMenu* menu = MenuAbove(this)) {
        menu->HideVideoBox();
        menu->UpdateButtons();
        menu->ShowChallenge(challengeIndex);
    }
    if (manager) manager->OnChallengeVideoWatched();
}

void RegisterChallengesMenuBoxesTypes() {
    Reflect::Component<ChallengesMenuChallengeBox>("ChallengesMenuChallengeBox");
    Reflect::Component<ChallengesMenuVideoLockBox>("ChallengesMenuVideoLockBox");
}
