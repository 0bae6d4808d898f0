/*
 * Runs the win screen as timed routines that work side by side and share state through the menu's
 * members. OnShow copies the win record, finds the nodes, resets what an earlier show left behind,
 * then starts the banner texts, the perfect badge and either a plain restart or Reward. Reward
 * brings up the reward button, whose press leads to PayOut, or the next button when there are no
 * gems to pay. Offers are laid over this flow, and the scene restart goes through
 * RestartGameScene.
 */
#include "framework/common_ui/win_menu.h"

#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/common_ui/inventory_effects_manager.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/config/app.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/animated_ui_element.h"
#include "framework/core/ui/ui.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/offer_manager.h"

namespace {

// Gives null when the parent, the node at the path or the component is missing, so callers need a
// single check.
template <class T>
T* ComponentAt(const Engine::Node* parent, const char* path) {
    Engine::Node* n = parent ? parent->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
}

void SetText(const Engine::Node* parent, const char* path, const std::string& value) {
    if (auto* text = ComponentAt<Engine::Text>(parent, path)) text->text = value;
}

void SetActive(Engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

// Binds a handler to the button on the node at `path` below `parent`.
template <class F>
void Bind(WinMenu* menu, const Engine::Node* parent, const char* path, F handler) {
    if (auto* button = ComponentAt<Engine::Button>(parent, path)) {
        button->onClick.AddListener(handler, menu);
    } else {
        Engine::Log::Warning("WinMenu: no button at \"{}\"", path);
    }
}

ChallengesManager* Challenges() {
    return ChallengesManager::instance.Get();
}
OfferManager* Offers() {
    return OfferManager::instance.Get();
}

}  // namespace

// Runs on each show, before anything else touches the nodes. Missing nodes only cause a warning;
// the skin and chest room offers are left out of that check, so their absence is not reported.
void WinMenu::FindNodes() {
    banner = node()->Find("Banner");
    texts = node()->Find("Banner/Texts");
    perfect = node()->Find("Perfect");
    perfectReward = ComponentAt<Engine::CanvasGroup>(node(), "Perfect/Reward");
    rewardButton = node()->Find("RewardButton");
    nextButton = node()->Find("NextButton");
    skinOffer = ComponentAt<Engine::CanvasGroup>(node(), "SkinOffer");
    chestRoomOffer = ComponentAt<Engine::CanvasGroup>(node(), "ChestRoomOffer");
    instagramOffer = ComponentAt<Engine::CanvasGroup>(node(), "InstagramOffer");
    if (!banner || !texts || !perfect || !perfectReward || !rewardButton || !nextButton ||
        !instagramOffer)
        Engine::Log::Warning("WinMenu: some of its nodes are missing below {}", node()->name());
}

// The flag keeps a second show from adding the same listeners again, which would run each handler
// twice per press.
void WinMenu::BindButtons() {
    if (buttonsBound) return;
    buttonsBound = true;
    Bind(this, node(), "RewardButton", [this] { OnGetRewardsPressed(); });
    Bind(this, node(), "NextButton", [this] { OnNextPressed(); });
    Bind(this, node(), "InstagramOffer/Panel/AcceptButton", [this] { OnInstagramOfferAccepted(); });
    Bind(this, node(), "SkinOffer/Panel/AcceptButton", [this] { OnSkinOfferAccepted(); });
    Bind(this, node(), "SkinOffer/Panel/DeclineButton", [this] { OnSkinOfferDeclined(); });
    Bind(this, node(), "ChestRoomOffer/Panel/OpenButton", [this] { OnChestRoomButtonPressed(); });
}

void WinMenu::OnShow(const std::any& shown) {
    // Routines from an earlier show may still be waiting; left alone, they could reveal buttons or
    // restart the scene during this one.
    StopAllRoutines();
    const auto* win = std::any_cast<Events::Progression::Win>(&shown);
    if (!win) {
        Engine::Log::Error("WinMenu: shown without the Win record");
        return;
    }
    // The routines read the record after OnShow has returned, so it is kept in a member.
    data = *win;
    FindNodes();
    BindButtons();
    ChallengesManager* challenges = Challenges();
    // Fixed here for the whole show: the title, the number, the perfect badge, the offers and the
    // analytics source all depend on it.
    wasChallenge = challenges && challenges->IsAnyChallengeActive();

    // Hidden until ShowBannerTexts reveals them at 0.5 seconds, after the banner has finished
    // growing at 0.25.
    SetActive(texts.Get(), false);
    SetText(texts.Get(), "Text", wasChallenge ? "Challenge\nComplete" : "Level\nComplete");
    // The level manager has already moved on to the next level on this same win.
    const int32_t number =
        wasChallenge
            ? challenges->GetActiveChallengeNumber()
            : (LevelManager::instance ? LevelManager::instance->GetCommonLevelNumber() : 1) - 1;
    SetText(texts.Get(), "LevelNumber", std::to_string(number));

    if (banner) {
        // A scale tween still running from an earlier show would fight the reset to zero that
        // follows.
        Engine::Tweens::Kill(banner.Get());
        banner->SetLocalScale({0, 0, 0});
        banner->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
        Engine::Tweens::Scale(banner.Get(), 1.0f, BANNER_SCALE_DURATION)
            .SetEase(Engine::Ease::InQuad)
            .SetRealTime();
    }
    StartRoutine(ShowBannerTexts());

    SetActive(perfect.Get(), false);
    // Remembered even for a challenge, where no badge is shown; PayOut therefore tests
    // wasChallenge again before it touches the badge's reward.
    wasPerfect = data.perfect;
    if (wasPerfect && !wasChallenge) StartRoutine(ShowPerfect(data.perfectReward));

    rewardsButtonPressed = false;
    SetActive(rewardButton.Get(), false);
    SetActive(nextButton.Get(), false);
    // Undoes the lock that OnNextPressed puts on the button, which would otherwise last into the
    // next show.
    if (auto* next = ComponentAt<Engine::Button>(node(), "NextButton")) next->SetInteractable(true);
    Ui::MakeInvisible(skinOffer.Get());
    Ui::MakeInvisible(chestRoomOffer.Get());
    Ui::MakeInvisible(instagramOffer.Get());
    shouldShowChestRoom = false;
    // Asked once per show, so that Reward and PayOut act on the same answer.
    shouldShowSkinOffer = Offers() && Offers()->ShouldShowSkinOffer();

    // A challenge won before gets neither buttons nor gems, only a restart after 1.7 seconds. The
    // manager cannot be null here, because wasChallenge is true only when it was found.
    if (wasChallenge && !challenges->WasCurrentChallengeFinishedForFirstTime()) {
        StartRoutine(RestartAfter(REPLAYED_CHALLENGE_RESTART_DELAY));
    } else {
        StartRoutine(Reward());
    }
}

Engine::Routine WinMenu::ShowBannerTexts() {
    co_await Engine::RealSeconds(BANNER_TEXTS_DELAY);
    // The node is checked after the wait, since it may have gone in the meantime.
    if (!texts) co_return;
    texts->SetActive(true);
    Ui::PlayAppearAnimation(texts.Get());
}

Engine::Routine WinMenu::ShowPerfect(int32_t extraGems) {
    co_await Engine::RealSeconds(PERFECT_DELAY);
    if (!perfect) co_return;
    // The gem label starts transparent and fades in later than the badge: the badge appears at 0.4
    // seconds, the fade begins at about 0.7 and ends at about 1.2.
    if (Engine::CanvasGroup* reward = perfectReward.Get()) {
        reward->node()->SetActive(true);
        SetText(reward->node(), "Text", "+" + std::to_string(extraGems));
        Engine::Tweens::Kill(reward);
        reward->alpha = 0;
        Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(reward, 1.0f,
                                                             PERFECT_REWARD_FADE_DURATION)
            .SetDelay(PERFECT_REWARD_FADE_DELAY)
            .SetRealTime();
    }
    perfect->SetActive(true);
    Ui::PlayAppearAnimation(perfect.Get());
}

Engine::Routine WinMenu::RestartAfter(float seconds) {
    co_await Engine::RealSeconds(seconds);
    RestartGameScene();
}

// Waits 0.8 seconds, possibly opens the Instagram offer, then waits 0.1 more and reveals one
// button. The offer does not hold the button back, so both can be on screen together.
Engine::Routine WinMenu::Reward() {
    co_await Engine::RealSeconds(REWARD_DELAY);
    // The Instagram offer gives way to the other offers and is skipped after a challenge, so that
    // two offers do not compete in one show.
    if (!shouldShowChestRoom && !shouldShowSkinOffer && !wasChallenge && Offers() &&
        Offers()->ShouldShowInstagramOffer())
        ShowInstagramOffer();
    co_await Engine::RealSeconds(BUTTON_DELAY);
    // With no level gems there is nothing to collect, so PayOut is not reached from here and the
    // player moves on with the next button.
    if (data.reward <= 0) {
        if (shouldShowChestRoom && !wasChallenge) {
            ShowChestRoomOffer();
        } else if (nextButton) {
            nextButton->SetActive(true);
            Ui::PlayAppearAnimation(nextButton.Get());
        }
        co_return;
    }
    // The button shows only the level's own gems while the payment includes the perfect bonus: a
    // reward of 20 with a bonus of 5 reads "20" and pays 25. The bonus has its own label on the
    // badge.
    levelRewardGems = data.reward + (data.perfect ? data.perfectReward : 0);
    SetText(rewardButton.Get(), "Text", std::to_string(data.reward));
    if (rewardButton) {
        rewardButton->SetActive(true);
        Ui::PlayAppearAnimation(rewardButton.Get());
    }
}

// The flag lets one press through per show; a second tap while the button is disappearing would
// pay the gems again.
void WinMenu::OnGetRewardsPressed() {
    if (rewardsButtonPressed) return;
    rewardsButtonPressed = true;
    StartRoutine(PayOut());
}

Engine::Routine WinMenu::PayOut() {
    // Payment comes before the effects and the waits, so a missing effects manager or node does
    // not hold it back.
    EventManager::Call(Events::Progression::AddGems(levelRewardGems));
    Analytics::OnEarnGems(levelRewardGems, wasChallenge ? Analytics::GemSource::CHALLENGE_REWARD
                                                        : Analytics::GemSource::LEVEL_REWARD);
    if (InventoryEffectsManager* effects = InventoryEffectsManager::instance.Get()) {
        if (rewardButton) effects->AddGems(rewardButton->position(), REWARD_PARTICLES);
        if (wasPerfect && !wasChallenge && perfectReward) {
            effects->AddGems(perfectReward->node()->position(), PERFECT_REWARD_PARTICLES);
        }
    }
    if (wasPerfect && !wasChallenge && perfectReward) {
        // The button can be pressed from about 0.9 seconds, while the label is still fading in
        // until about 1.2. Without the kill, two tweens would pull the same alpha in opposite
        // directions.
        Engine::Tweens::Kill(perfectReward.Get());
        Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(perfectReward.Get(), 0.0f,
                                                             PERFECT_REWARD_FADE_DURATION)
            .SetRealTime();
    }
    Ui::PlayDisappearAnimation(rewardButton.Get());
    if (shouldShowChestRoom && !wasChallenge) {
        co_await Engine::RealSeconds(OFFER_AFTER_PAYOUT_DELAY);
        ShowChestRoomOffer();
    } else if (shouldShowSkinOffer && !wasChallenge) {
        // The offer waits 0.8 seconds after the payment starts, which gives the button's exit and
        // the particles time to play. Without an offer the restart comes after 1.6 seconds.
        co_await Engine::RealSeconds(OFFER_AFTER_PAYOUT_DELAY);
        ShowSkinOffer();
    } else {
        co_await Engine::RealSeconds(RESTART_AFTER_PAYOUT_DELAY);
        RestartGameScene();
    }
}

// The button's own interactable state serves as the guard against a double tap. If the button
// cannot be found, the restart still goes ahead.
void WinMenu::OnNextPressed() {
    auto* button = ComponentAt<Engine::Button>(node(), "NextButton");
    if (button && !button->interactable()) return;
    if (button) button->SetInteractable(false);
    RestartGameScene();
}

void WinMenu::ShowInstagramOffer() {
    if (Offers()) Offers()->OnShowInstagramOffer();
    Ui::Show(instagramOffer.Get(), false, true);
}

// The flag is not reset by OnShow, so one menu instance pays this reward once, however often it is
// shown. The link and the payment run as separate routines: the payment comes after 0.3 seconds
// and does not depend on whether the app opened.
void WinMenu::OnInstagramOfferAccepted() {
    if (instagramOfferAcceptedOnce) return;
    instagramOfferAcceptedOnce = true;
    Analytics::OnInstagram();
    if (Offers()) Offers()->OnInstagramOfferAccepted();
    StartRoutine(OpenInstagram());
    StartRoutine(PayInstagramReward());
}

Engine::Routine WinMenu::PayInstagramReward() {
    co_await Engine::RealSeconds(INSTAGRAM_REWARD_DELAY);
    EventManager::Call(Events::Progression::AddGems(INSTAGRAM_OFFER_REWARD));
    // The panel is the offer's first child. It serves only as the source of the particles and for
    // the closing animation; the gems have already been sent.
    Engine::Node* panel = instagramOffer && instagramOffer->node()->childCount() > 0
                              ? instagramOffer->node()->GetChild(0)
                              : nullptr;
    if (panel) {
        if (InventoryEffectsManager* effects = InventoryEffectsManager::instance.Get())
            effects->AddGems(panel->position(), INSTAGRAM_OFFER_PARTICLES);
        if (auto* animated = panel->GetComponent<AnimatedUiElement>()) animated->Disappear();
    }
    Analytics::OnEarnGems(INSTAGRAM_OFFER_REWARD, Analytics::GemSource::SOCIAL);
}

Engine::Routine WinMenu::OpenInstagram() {
    // Cleared before the link is opened, so that only a pause arriving after this point counts as
    // the app taking over.
    gameLostFocus = false;
    const std::string& account = App::GetInstagramId();
    Engine::Platform::uriOpener().Open("instagram://user?username=" + account);
    co_await Engine::RealSeconds(INSTAGRAM_APP_WAIT);
    // Pausing meant the network's own app took over; otherwise try its web page.
    if (!gameLostFocus)
        Engine::Platform::uriOpener().Open(App::GetInstagramWebProfileAddress() + account);
}

// Only sets the flag; resuming leaves it set, so OpenInstagram still sees the pause once its wait
// ends.
void WinMenu::OnApplicationPause(bool paused) {
    if (paused) gameLostFocus = true;
}

void WinMenu::ShowSkinOffer() {
    if (Offers()) Offers()->OnShowSkinOffer();
    Ui::Show(skinOffer.Get(), false, true);
}

// Declining comes after PayOut has paid, so the restart loses no gems.
void WinMenu::OnSkinOfferDeclined() {
    Ui::Hide(skinOffer.Get(), false, false);
    RestartGameScene();
}

void WinMenu::ShowChestRoomOffer() {
    Ui::Show(chestRoomOffer.Get(), false, true);
}

void WinMenu::OnChestRoomButtonPressed() {
    Ui::Hide(chestRoomOffer.Get(), false, false);
}

// The shared exit for the timed restarts, the next button and a declined offer. Without a
// transition manager it logs an error and the menu stays up.
void WinMenu::RestartGameScene() {
    if (SceneTransitionManager::instance) {
        SceneTransitionManager::instance->RestartGameScene();
    } else {
        Engine::Log::Error("WinMenu: no SceneTransitionManager to restart the game scene");
    }
}

void RegisterWinMenuTypes() {
    Engine::Reflect::Component<WinMenu>("WinMenu").Base<UiElement>();
}
