/*
 * Reveals the menu piece by piece in a routine started by OnShow, then acts on one of two buttons.
 * Claiming goes through a rewarded advert, whose callback starts ClaimedRoutine to pay the extra
 * gems and restart the game scene; declining restarts it at once. Both choices clear showing_,
 * which OnShow sets.
 */
#include "framework/common_ui/bonus_win_menu.h"

#include <string>

#include "engine/assets/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "framework/common_ui/inventory_effects_manager.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/analytics/analytics.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/ui.h"
#include "framework/progression/gem_manager.h"

using namespace Engine;

namespace {

void SetText(Node* parent, const char* path, const std::string& value) {
    Node* node = parent ? parent->Find(path) : nullptr;
    if (auto* text = node ? node->GetComponent<Text>() : nullptr) text->text = value;
}

CanvasGroup* GroupOf(Node* node) {
    return node ? node->GetComponent<CanvasGroup>() : nullptr;
}

// Does nothing when the node or its Button is missing.
void ListenToButton(Node* node, Component* owner, std::function<void()> handler) {
    if (auto* button = node ? node->GetComponent<Button>() : nullptr)
        button->onClick.AddListener(std::move(handler), owner);
}
}  // namespace

// The listeners are added here and not in OnShow, so showing the menu again does not stack them.
void BonusWinMenu::Awake() {
    FindNodes();
    ListenToButton(claimButton.Get(), this, [this] { OnClaimPressed(); });
    ListenToButton(noThanksButton.Get(), this, [this] { OnNoThanksPressed(); });
}

void BonusWinMenu::FindNodes() {
    banner = node()->Find("Banner");
    texts = node()->Find("Banner/Texts");
    collectedGroup = node()->Find("CollectedGroup");
    claimButton = node()->Find("ClaimButton");
    noThanksButton = node()->Find("NoThanksButton");
    // A missing child is only logged. The helpers above accept null nodes, and the routines test
    // the references before using them directly.
    for (const char* path :
         {"Banner", "Banner/Texts", "CollectedGroup", "ClaimButton", "NoThanksButton"})
        if (!node()->Find(path)) Log::Error("BonusWinMenu: no child {}", path);
}

void BonusWinMenu::OnShow() {
    if (!instance) instance = this;
    showing_ = true;
    // Ends a reveal still running from an earlier show, so two sequences never work on the same
    // nodes.
    StopAllRoutines();
    StartRoutine(ShowRoutine());
}

void BonusWinMenu::OnHide() {
    showing_ = false;
}

// Counted from the start, the banner comes at 0.5 s, its texts at 1.0, the gem count at 1.4, the
// claim button at 1.9 and the "no thanks" button at 4.9.
Routine BonusWinMenu::ShowRoutine() {
    for (Node* n : {banner.Get(), texts.Get(), claimButton.Get(), noThanksButton.Get()})
        if (n) n->SetActive(false);
    // Read once per show; ClaimedRoutine later multiplies this stored number, so the payout
    // matches the count on screen.
    collectedGems =
        GemManager::instance ? GemManager::instance->GetCurrentLevelCollectedGemCount() : 0;
    SetText(collectedGroup.Get(), "GemGroup/Text", std::to_string(collectedGems));
    if (collectedGroup) collectedGroup->SetActive(false);
    co_await RealSeconds(0.5f);

    Ui::Show(GroupOf(banner.Get()), false, true);
    if (banner) {
        banner->SetLocalScale({0, 0, 1});
        banner->SetLocalRotation(Quaternion(1, 0, 0, 0));
        Tweens::Scale(banner.Get(), 1.0f, 0.2f).SetEase(Ease::InQuad).SetRealTime();
    }
    // Runs alongside this routine, so its half second overlaps the waits below.
    StartRoutine(BannerTextRoutine());
    co_await RealSeconds(0.6f);
    co_await RealSeconds(0.3f);

    Ui::Show(GroupOf(collectedGroup.Get()), false, true);
    co_await RealSeconds(0.5f);

    SetText(claimButton.Get(), "Text", "CLAIM x" + std::to_string(CLAIM_MULTIPLIER));
    Ui::Show(GroupOf(claimButton.Get()), false, true);
    co_await RealSeconds(3.0f);

    Ui::Show(GroupOf(noThanksButton.Get()), true, false);
}

Routine BonusWinMenu::BannerTextRoutine() {
    co_await RealSeconds(0.5f);
    if (!texts) co_return;
    texts->SetActive(true);
    Ui::PlayAppearAnimation(texts.Get());
}

void BonusWinMenu::OnClaimPressed() {
    if (!AdManager::instance) {
        Log::Error("BonusWinMenu: no advert manager to claim through");
        return;
    }
    // The callback holds a Ref and tests it, because the menu may be gone by the time the advert
    // ends.
    AdManager::instance->ShowRewardedAd("bonus-level", [menu = Ref<BonusWinMenu>(this)] {
        if (menu) menu->StartRoutine(menu->ClaimedRoutine());
    });
}

Routine BonusWinMenu::ClaimedRoutine() {
    showing_ = false;
    // The collected gems are in the balance already: the claim adds the other four helpings.
    const int32_t extra = (CLAIM_MULTIPLIER - 1) * collectedGems;
    EventManager::Call(Events::Progression::AddGems(extra));
    Analytics::OnEarnGems(extra, Analytics::GemSource::BONUS_AD);
    if (InventoryEffectsManager::instance && claimButton)
        InventoryEffectsManager::instance->AddGems(claimButton->position(), 75);
    // Hidden before the wait, so neither choice can be pressed again while the restart is pending.
    for (Node* n : {claimButton.Get(), noThanksButton.Get()})
        if (n) n->SetActive(false);
    co_await RealSeconds(2.1f);
    if (auto* transitions = SceneTransitionManager::instance.Get()) transitions->RestartGameScene();
}

void BonusWinMenu::OnNoThanksPressed() {
    showing_ = false;
    if (auto* transitions = SceneTransitionManager::instance.Get()) transitions->RestartGameScene();
}

void RegisterBonusWinMenuTypes() {
    Reflect::Component<BonusWinMenu>("BonusWinMenu").Base<UiElement>();
}
