/*
 * Runs the start menu and its bottom bar of buttons, which is built from the common UI
 * configuration. The first show builds the bar from templates, lays it out and caches the parts of
 * each button; every show then refreshes badges and locks from the current level and slides the
 * bar in, at once or after a delay passed as data. Hiding stops the pending routines and slides
 * the bar out. Configuration entries, bar buttons and cached parts are matched by index, so their
 * order has to agree.
 */
#include "framework/common_ui/start_menu.h"

#include <algorithm>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/common_ui/common_ui.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/social/social_manager.h"
#include "framework/core/ui/ui_lookup.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/core/utils/os.h"
#include "framework/progression/challenges_notification_controller.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/offer_manager.h"

using namespace Engine;

namespace {

const CommonUiConfig& UiConfig() {
    // A static default, so the returned reference stays valid when there is no CommonUi instance.
    static const CommonUiConfig fresh;
    return CommonUi::instance ? CommonUi::instance->Config() : fresh;
}

int32_t CommonLevel() {
    return LevelManager::instance ? LevelManager::instance->GetCommonLevelNumber() : 1;
}

RectTransform* RectOf(Node* node) {
    return node ? node->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// A value outside the listed types yields an empty reference, which BuildBar takes as a sign to
// add no button.
const TemplateRef& StartMenuConfig::TemplateFor(BottomButton type) const {
    static const TemplateRef none;
    switch (type) {
        case BottomButton::RATE:
            return rateButtonTemplate;
        case BottomButton::CHALLENGE:
            return challengesButtonTemplate;
        case BottomButton::SKINS:
            return skinsButtonTemplate;
        case BottomButton::IDLE:
            return idleButtonTemplate;
        case BottomButton::ROULETTE:
            return rouletteButtonTemplate;
        case BottomButton::REWARD:
            return rewardButtonTemplate;
    }
    return none;
}

// Locked buttons get no badge. An unlocked challenge button with a notification due wants 1,
// limited to the badge nodes it has, so 0 nodes give 0.
int32_t StartMenu::WantedBadgeCount(const BottomButtonData& entry, int32_t level,
                                    bool challengesNotificationDue, int32_t badgeNodes) {
    if (IsLocked(entry, level)) return 0;
    const int32_t wanted =
        entry.type == BottomButton::CHALLENGE && challengesNotificationDue ? 1 : 0;
    return std::min(wanted, badgeNodes);
}

void StartMenu::Start() {
    BindButtons();
}

// The manager shows the menu before its first Start, so the buttons are bound on either.
void StartMenu::BindButtons() {
    // Set before binding, so whichever of Start and OnShow comes second adds no handlers.
    if (buttonsBound) return;
    buttonsBound = true;
    UiLookup::BindButton(this, "SettingsButton", [this] { OnSettingsButtonPressed(); });
    UiLookup::BindButton(this, "ShareButton", [this] { OnShareButtonPressed(); });
    UiLookup::BindButton(this, "InstagramButton", [this] { OnInstagramButtonClicked(); });
}

void StartMenu::OnShow(const std::any& data) {
    BindButtons();
    // The pointer form of any_cast gives null when the data is empty or holds another type, a
    // double included; the delay is then 0.
    const float* delay = std::any_cast<float>(&data);
    // OnHide can stop RateRoutine before it clears this flag, and the rate button would then
    // ignore every tap.
    rateInProgress = false;
    // Must come before the two updates below, which work on the parts cached while the bar is
    // built.
    if (!buttonsBarCreated) {
        BuildBar();
        buttonsBarCreated = true;
    }
    UpdateBadges();
    UpdateLocks();
    StartRoutine(ShowButtonsOnStart(delay ? *delay : 0.0f));
    if (UiConfig().hasStartOverlay) UiLookup::SetActive(node()->Find("StartOverlay"), true);
}

void StartMenu::OnHide() {
    // Ends a delay still running, or the bar would slide back in after the menu was hidden.
    StopAllRoutines();
    PlaceBar(false, false);
}

Node* StartMenu::Bar() {
    if (!bar_) bar_ = node()->Find("ButtonsBar");
    return bar_.Get();
}

Node* StartMenu::BarButton(size_t entry) {
    Node* bar = Bar();
    // Child 0 is the left end piece, so entry 0 is child 1.
    return bar && entry + 1 < bar->childCount() ? bar->GetChild(entry + 1) : nullptr;
}

void StartMenu::FindBarButtonParts() {
    const size_t count = UiConfig().startMenuBottomButtons.size();
    // Makes one blank record per configuration entry, keeping the indices equal. An entry without
    // a button keeps null references, which the updates skip.
    barButtons_.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        Node* button = BarButton(i);
        if (!button) continue;
        BarButtonParts& parts = barButtons_[i];
        parts.button = button;
        for (size_t k = 0; k < UNLOCKED_FACE.size(); ++k)
            parts.unlockedFace[k] = button->Find(UNLOCKED_FACE[k]);
        for (size_t k = 0; k < LOCKED_FACE.size(); ++k)
            parts.lockedFace[k] = button->Find(LOCKED_FACE[k]);
        Node* lockText = button->Find("LockText");
        parts.lockText = lockText ? lockText->GetComponent<Text>() : nullptr;
        parts.click = button->GetComponent<Button>();
        parts.badges = button->Find("Notifications");
    }
}

void StartMenu::BuildBar() {
    Node* bar = UiLookup::FindNode(node(), "ButtonsBar", "StartMenu");
    if (!bar) return;
    bar_ = bar;
    // Keep the two end pieces.
    while (bar->childCount() > 2) {
        Node* old = bar->GetChild(1);
        // Detaching lowers the bar's child count, on which the loop condition depends.
        old->SetParent(nullptr, false);
        Destroy(old);
    }
    const auto& entries = UiConfig().startMenuBottomButtons;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TemplateRef none;
        const TemplateRef& original = config ? config->TemplateFor(entries[i].type) : none;
        if (!original) continue;
        Node* button = Instantiate(original, bar);
        if (!button) continue;
        // Entry 0 goes to index 1, right after the left end piece.
        button->SetSiblingIndex(static_cast<int>(i) + 1);
        auto* click = button->GetComponent<Button>();
        if (!click) continue;
        // Drops whatever listeners came with the template, leaving only the one added below.
        click->onClick.RemoveAllListeners();
        switch (entries[i].type) {
            case BottomButton::RATE:
                click->onClick.AddListener([this] { OnRateButtonPressed(); }, this);
                break;
            case BottomButton::CHALLENGE:
                click->onClick.AddListener([this] { OnChallengesButtonPressed(); }, this);
                break;
            case BottomButton::SKINS:
                click->onClick.AddListener([this] { OnSkinsButtonPressed(); }, this);
                break;
            default:
                break;
        }
    }
    LayOutBar();
    // Looks buttons up by their place in the bar, so it has to follow the building.
    FindBarButtonParts();
}

// The first half of the buttons lines up from the left end piece, the rest from the right
// one, so the middle of the bar stays clear for the editor's race button.
void StartMenu::LayOutBar() {
    constexpr float GAP = 10;
    Node* bar = Bar();
    // Fewer than three children means there is nothing between the end pieces.
    if (!bar || bar->childCount() < 3) return;
    const size_t count = bar->childCount() - 2;
    // An odd button goes to the left: of five, three stand left and two right.
    const size_t onLeft = (count + 1) / 2;
    const RectTransform* leftEnd = RectOf(bar->GetChild(0));
    const float margin = leftEnd ? leftEnd->rect().width + GAP : GAP;
    for (size_t i = 0; i < count; ++i) {
        RectTransform* r = RectOf(bar->GetChild(i + 1));
        if (!r) continue;
        const bool left = i < onLeft;
        const float width = r->rect().width;
        // Counts from the nearer end: of five buttons, entries 0, 1, 2 get 0, 1, 2 and entries 3,
        // 4 get 1, 0.
        const size_t fromEnd = left ? i : count - 1 - i;
        // With a left end piece 40 wide and buttons 100 wide, the margin is 50 and the centres lie
        // at 100, 210 and 320; on the right side the same distances are negated. The step uses the
        // button's own width, so even spacing needs buttons of equal width.
        const float x = margin + width / 2 + static_cast<float>(fromEnd) * (width + GAP);
        r->SetAnchorMin({left ? 0.0f : 1.0f, 0.5f});
        r->SetAnchorMax({left ? 0.0f : 1.0f, 0.5f});
        r->SetAnchoredPosition({left ? x : -x, 0});
    }
}

void StartMenu::UpdateBadges() {
    const auto& entries = UiConfig().startMenuBottomButtons;
    const int32_t level = CommonLevel();
    const bool due = ChallengesNotificationController::ShouldShow();
    // Bounded by both lists, as the cache stays empty when no bar was found.
    for (size_t i = 0; i < entries.size() && i < barButtons_.size(); ++i) {
        Node* badges = barButtons_[i].badges.Get();
        if (!badges) continue;
        const auto nodes = static_cast<int32_t>(badges->childCount());
        const int32_t wanted = WantedBadgeCount(entries[i], level, due, nodes);
        // Badges light up from the last child backwards: with three nodes and one wanted, child 2
        // is on and children 1 and 0 are off.
        for (int32_t k = 0; k < nodes; ++k)
            UiLookup::SetActive(badges->GetChild(static_cast<size_t>(nodes - 1 - k)), k < wanted);
    }
}

void StartMenu::UpdateLocks() {
    const auto& entries = UiConfig().startMenuBottomButtons;
    const int32_t level = CommonLevel();
    for (size_t i = 0; i < entries.size() && i < barButtons_.size(); ++i) {
        const BarButtonParts& parts = barButtons_[i];
        if (!parts.button) continue;
        // The same lock test as for the badges, so a locked button shows neither badge nor
        // unlocked face.
        const bool locked = IsLocked(entries[i], level);
        for (const Ref<Node>& face : parts.unlockedFace) UiLookup::SetActive(face.Get(), !locked);
        for (const Ref<Node>& face : parts.lockedFace) UiLookup::SetActive(face.Get(), locked);
        if (locked) {
            if (Text* text = parts.lockText.Get()) {
                text->text = "Level " + std::to_string(entries[i].lockLevel);
            } else {
                Log::Error("StartMenu found no \"LockText\"");
            }
        }
        // A locked button stays visible but takes no clicks.
        if (Button* click = parts.click.Get()) click->SetInteractable(!locked);
    }
}

Routine StartMenu::ShowButtonsOnStart(float delay) {
    if (delay > 0) {
        // Puts the bar out of sight at once, so it is not seen resting in place during the wait.
        PlaceBar(false, true);
        co_await RealSeconds(delay);
    }
    // Checked after the wait, against the level that is current by then.
    if (MayShowButtons(UiConfig(), CommonLevel())) {
        PlaceBar(true, false);
    } else {
        PlaceBar(false, true);
    }
}

// Moves the bar to its shown or hidden height, jumping when forced and sliding otherwise. It does
// nothing when the bar has no RectTransform.
void StartMenu::PlaceBar(bool show, bool force) {
    Node* bar = Bar();
    RectTransform* rect = RectOf(bar);
    if (!rect) return;
    // -1 marks a bar not yet measured. The resting height must be taken before the first move,
    // because later calls may find the bar hidden or halfway through a slide.
    if (buttonsBarInitialY == -1) {
        buttonsBarInitialY = rect->anchoredPosition().y;
        if (!AdManager::AreAdsEnabled() || !AdManager::AreBannerAdsEnabled()) {
            // Without banner adverts the bar rests at 0 and the "BottomBar" node is switched off.
            buttonsBarInitialY = 0;
            UiLookup::SetActive(node()->Find("BottomBar"), false);
        }
        buttonsBarHeight = rect->rect().height;
    }
    // One full bar height below the resting place plus a margin: resting at 120 with height 100,
    // it hides at 20 - BAR_HIDE_OFFSET.
    const float hidden = buttonsBarInitialY - buttonsBarHeight - BAR_HIDE_OFFSET;
    const float shown = buttonsBarInitialY;
    const auto setY = [rect](float y) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
    };
    if (force) {
        // A slide still running would overwrite the position set next.
        Tweens::Kill(rect);
        setY(show ? shown : hidden);
        return;
    }
    Tweens::Kill(rect);
    // Showing starts from the hidden height each time, while hiding starts from wherever the bar
    // is now.
    if (show) setY(hidden);
    Tweens::To([rect] { return rect->anchoredPosition().y; }, setY, show ? shown : hidden,
               BAR_SLIDE_DURATION)
        .SetTarget(rect)
        .SetEase(show ? Ease::OutQuad : Ease::InQuad)
        .SetRealTime();
}

void StartMenu::OnSettingsButtonPressed() {
    if (UiManagerBase* ui = UiManagerBase::main.Get()) ui->Invoke("ShowSettingsMenu");
}

void StartMenu::OnChallengesButtonPressed() {
    if (UiManagerBase* ui = UiManagerBase::main.Get()) ui->Invoke("ShowChallengesMenu");
}

void StartMenu::OnRateButtonPressed() {
    // Further taps are ignored until the routine has opened the rate page.
    if (rateInProgress) return;
    rateInProgress = true;
    StartRoutine(RateRoutine());
}

Routine StartMenu::RateRoutine() {
    co_await Seconds(RATE_DELAY);
    Utils::OS::OpenRatePage(false);
    rateInProgress = false;
}

void StartMenu::OnShareButtonPressed() {
    if (SocialManager::instance) SocialManager::instance->ShareSimple();
}

void StartMenu::OnInstagramButtonClicked() {
    if (SocialManager::instance) SocialManager::instance->OpenInstagram();
    // Reported whether or not a social manager was there to open the page.
    if (OfferManager::instance) OfferManager::instance->OnInstagramOfferAccepted();
}

void RegisterStartMenuTypes() {
    Reflect::Struct<StartMenuConfig>("StartMenuConfig")
        .Field("rateButtonTemplate", &StartMenuConfig::rateButtonTemplate)
        .Field("challengesButtonTemplate", &StartMenuConfig::challengesButtonTemplate)
        .Field("skinsButtonTemplate", &StartMenuConfig::skinsButtonTemplate)
        .Field("idleButtonTemplate", &StartMenuConfig::idleButtonTemplate)
        .Field("rouletteButtonTemplate", &StartMenuConfig::rouletteButtonTemplate)
        .Field("rewardButtonTemplate", &StartMenuConfig::rewardButtonTemplate);
    Reflect::Component<StartMenu>("StartMenu")
        .Base<UiElement>()
        .Field("config", &StartMenu::config, ReadDataAsset<StartMenuConfig>);
}
