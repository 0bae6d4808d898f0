/*
 * Decides which screens show at each point of a level. Init hooks it to the level events;
 * OnLevelInit then sorts the level into challenge, bonus or ordinary and shows the screens for it,
 * and start, win, fail and revive swap them according to the kind noted there. Steps that need a
 * pause run as routines in real time, some checking after the wait whether the race has moved on.
 * The game state asks CanStartGame and HandleBackButtonPress before it acts on a tap or the back
 * key.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <array>

#include "engine/assets/reflection.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "framework/common_ui/gem_group.h"
#include "framework/common_ui/key_group.h"
#include "framework/common_ui/message_box.h"
#include "framework/common_ui/rate_offer.h"
#include "framework/core/console/debug_shortcuts.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/marquee/marquee_ad_manager.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/challenges_menu.h"
#include "framework/progression/level_manager.h"
#include "game/state/game_manager.h"

using namespace Engine;
using Events::Progression::Fail;
using Events::Progression::Win;

namespace {

// These are looked up as paths under the canvas and, in CanStartGame, compared with node names, so
// each must match its node exactly.
constexpr std::string_view START_MENU = "StartMenu";
constexpr std::string_view CHALLENGE_START_MENU = "ChallengeStartMenu";
constexpr std::string_view CHALLENGES_MENU = "ChallengesMenu";
constexpr std::string_view SETTINGS_MENU = "SettingsMenu";
constexpr std::string_view WIN_MENU = "WinMenu";
constexpr std::string_view BONUS_WIN_MENU = "BonusWinMenu";
constexpr std::string_view BONUS_LEVEL_GROUP = "BonusLevelGroup";
constexpr std::string_view FAIL_MENU = "FailMenu";
constexpr std::string_view IN_GAME_MENU = "InGameMenu";
constexpr std::string_view LEVEL_NUMBER_INDICATOR = "LevelNumberIndicator";
constexpr std::string_view PROGRESS_BAR = "ProgressBar";
constexpr std::string_view SCORE_GROUP = "ScoreGroup";
constexpr std::string_view WAIT_OVERLAY = "WaitOverlay";
constexpr std::string_view FLASH = "Flash";
constexpr std::string_view FPS_METER = "FpsMeter";

// The screens of a level that waits; with only these shown a tap may start the race.
constexpr std::array<std::string_view, 4> WAITING_SCREENS = {
    START_MENU, CHALLENGE_START_MENU, LEVEL_NUMBER_INDICATOR, BONUS_LEVEL_GROUP};

// Handed to the start menu as its show argument; the other delays are waited out by the routines
// here.
constexpr float START_MENU_DELAY = 0.3f;
constexpr float CHALLENGE_START_MENU_DELAY = 0.3f;
constexpr float BADGE_DELAY = 0.2f;
constexpr float BADGE_DURATION = 2.0f;
constexpr float IN_GAME_MENU_DELAY = 0.5f;
constexpr float FAIL_MENU_DELAY = 0.6f;
constexpr float WAIT_OVERLAY_FADE_SPEED = 2.5f;
constexpr float FLASH_OPACITY = 0.75f;
constexpr float FLASH_DURATION = 0.3f;

// Null when there is no manager or no challenge is running, so callers need one test for both.
ChallengesManager* ActiveChallenges() {
    ChallengesManager* challenges = ChallengesManager::instance.Get();
    return challenges && challenges->IsAnyChallengeActive() ? challenges : nullptr;
}
}  // namespace

void UiManager::Init() {
    Singleton::SetInstance(this, instance);
    RegisterMethods();
    // Bindings outlive worlds: bound once, the key reaches whichever manager is current.
    static const bool fpsKeyBound = [] {
        DInternal::DebugShortcuts::Add(KeyCode::F, "Toggle FPS meter", [] {
            if (UiManager* ui = instance.Get()) ui->ToggleFpsMeter();
        });
        return true;
    }();
    (void)fpsKeyBound;
    // Registered after the base manager's own Init listener, so the canvas is reset first.
    EventManager::AddListener<Events::Core::Init>(this, [this] { OnLevelInit(); });
    // Start and fail wait between steps and so run as routines; the win is handled at once.
    EventManager::AddListener<Events::Progression::Start>(this,
                                                          [this] { StartRoutine(OnStart()); });
    // FailRoutine takes the event by value: it reads it after a wait, when the one passed in here
    // may be gone.
    EventManager::AddListener<Fail>(this, [this](const Fail& e) { StartRoutine(FailRoutine(e)); });
    EventManager::AddListener<Win>(this, [this](const Win& e) { OnWin(e); });
    EventManager::AddListener<Events::Progression::Revive>(this, [this] { OnRevive(); });
}

void UiManager::ToggleFpsMeter() {
    fpsMeterOn = !fpsMeterOn;
    ShowFpsMeter();
}

// Off the stack, like the counters, so it never keeps a tap from starting the race.
void UiManager::ShowFpsMeter() {
    // The switch itself is kept in fpsMeterOn, and OnLevelInit calls this again to bring the meter
    // in line with it. A canvas without a meter is left alone.
    Node* meter = CanvasChild(FPS_METER);
    auto* group = meter ? meter->GetComponent<CanvasGroup>() : nullptr;
    if (!group) return;
    if (fpsMeterOn) {
        Ui::MakeVisible(group);
        // Touches pass through the meter to what lies under it.
        group->blocksRaycasts = false;
    } else {
        Ui::MakeInvisible(group);
    }
}

void UiManager::RegisterMethods() {
    RegisterMethod<std::string>("ShowMessage", [this](const std::string& m) { ShowMessage(m); });
    RegisterMethod("OnAdRequested", [this] { OnAdRequested(); });
    RegisterMethod("OnAdRequestOver", [this] { OnAdRequestOver(); });
    RegisterMethod("ShowSettingsMenu", [this] { ShowSettingsMenu(); });
    RegisterMethod("HideSettingsMenu", [this] { HideSettingsMenu(); });
    RegisterMethod("ShowChallengesMenu", [this] { ShowChallengesMenu(); });
    RegisterMethod("HideChallengesMenu", [this] { HideChallengesMenu(); });
    RegisterMethod("ShowRateOffer", [this] { ShowRateOffer(); });
    RegisterMethod<int32_t>("ShowChallengeAfterSceneLoad",
                            [this](int32_t n) { ShowChallengeAfterSceneLoad(n); });
}

void UiManager::OnLevelInit() {
    for (std::string_view holder :
         {std::string_view("Inventory"), std::string_view("InventoryEffects")})
        if (Node* n = CanvasChild(holder)) Ui::SetActive(n, true);
    Node* gems = CounterNode(Counter::GEMS);
    Node* keys = CounterNode(Counter::KEYS);
    // Looked up again for each level; a null group makes the counter methods below do nothing.
    gemGroup = gems ? gems->GetComponent<GemGroup>() : nullptr;
    keyGroup = keys ? keys->GetComponent<KeyGroup>() : nullptr;
    if (gemGroup) gemGroup->Init();
    if (keyGroup) keyGroup->Init();
    HideCounter(Counter::GEMS);
    HideCounter(Counter::KEYS);

    // Noted for the rest of the level: OnStart, OnRevive and the win handling go by this and
    // wasBonusLevel. A challenge takes precedence, so a bonus level played as one gets the
    // challenge screens.
    wasChallenge = ActiveChallenges() != nullptr;
    if (wasChallenge) {
        wasBonusLevel = false;
        if (hasKeyGroup) HideCounter(Counter::KEYS);
        if (hasProgressBar) Show(PROGRESS_BAR, false, false);
        ShowChallengeStartMenu(CHALLENGE_START_MENU_DELAY);
        EventManager::Call<Events::UI::WorldNoLongerOccluded>();
    } else {
        const LevelManager* levels = LevelManager::instance.Get();
        // Without a level manager the level counts as ordinary.
        wasBonusLevel = levels && levels->IsBonusLevel();
        if (wasBonusLevel) {
            StartRoutine(BonusBadgeRoutine());
            if (hasGemGroup) ShowCounter(Counter::GEMS);
            if (hasKeyGroup) HideCounter(Counter::KEYS);
            if (hasScoreGroup) Show(SCORE_GROUP, false, false);
        } else {
            OnRoadMapHide();
        }
    }

    // -1 means nothing is waiting. Challenge numbers count from 1 and indexes from 0, so number 3
    // opens index 2. This comes after the level's own screens are set up, because
    // ShowChallengesMenu hides the start menu and the level number.
    if (challengeToShowAfterSceneLoad != -1) {
        ShowChallengesMenu();
        const int32_t index = challengeToShowAfterSceneLoad - 1;
        const ChallengesManager* challenges = ChallengesManager::instance.Get();
        const Challenge* left = challenges ? challenges->GetChallenge(index) : nullptr;
        // For a challenge finished before, the menu opens without going to that challenge.
        if (left && !left->IsFinishedOnce())
            if (auto* menu = Get<ChallengesMenu>()) menu->ShowChallenge(index);
        // Used up, so later levels open as usual.
        challengeToShowAfterSceneLoad = -1;
    }
    levelOver = false;
    ShowFpsMeter();
}

void UiManager::OnRoadMapHide() {
    ShowStartMenu(START_MENU_DELAY);
    Show(LEVEL_NUMBER_INDICATOR, false, true);
    if (hasProgressBar) Show(PROGRESS_BAR, false, false);
    if (hasScoreGroup) Show(SCORE_GROUP, false, false);
    if (hasGemGroup) ShowCounter(Counter::GEMS);
    if (hasKeyGroup) ShowCounter(Counter::KEYS);
}

void UiManager::ShowStartMenu(float delay) {
    // std::any gives back only the exact type put in. The parameter turns a caller's plain 0 into
    // a float first, so the menu always finds a float.
    Show(START_MENU, false, true, 1, std::any(delay));
}

void UiManager::ShowChallengeStartMenu(float delay) {
    StartRoutine(ChallengeStartMenuRoutine(delay));
}

Routine UiManager::ChallengeStartMenuRoutine(float delay) {
    if (delay > 0) co_await RealSeconds(delay);
    // The race may have started during the wait; OnStart's hide would then be past, and the menu
    // would stay over the race.
    if (GameManager::InState(GameManager::State::READY_TO_PLAY))
        Show(CHALLENGE_START_MENU, false, true);
}

Routine UiManager::BonusBadgeRoutine() {
    // The badge comes at 0.2 seconds and goes at 2.2 unless a win hides it first; the flag keeps
    // the two from both hiding it.
    bonusLevelIndicatorDisappeared = false;
    co_await RealSeconds(BADGE_DELAY);
    Show(BONUS_LEVEL_GROUP, false, true);
    co_await RealSeconds(BADGE_DURATION);
    // A win may have taken the badge away already.
    if (!bonusLevelIndicatorDisappeared) {
        Hide(BONUS_LEVEL_GROUP, false, true);
        bonusLevelIndicatorDisappeared = true;
    }
}

Routine UiManager::OnStart() {
    if (wasChallenge) {
        Hide(CHALLENGE_START_MENU, false, true);
        co_return;
    }
    Hide(START_MENU, false, true);
    if (wasBonusLevel) co_return;
    co_await RealSeconds(IN_GAME_MENU_DELAY);
    // A race can end within the half second, and the menu must not come up over its win or fail
    // screens.
    if (GameManager::InState(GameManager::State::PLAYING)) Show(IN_GAME_MENU, true, false);
}

void UiManager::OnWin(const Win& data) {
    levelOver = true;
    Hide(IN_GAME_MENU, true, false);
    if (wasBonusLevel && !bonusLevelIndicatorDisappeared) {
        Hide(BONUS_LEVEL_GROUP, false, false);
        bonusLevelIndicatorDisappeared = true;
    }
    ShowFlash();
    if (ChallengesManager* challenges = ActiveChallenges()) {
        challenges->SetTryOver();
        const int32_t number = challenges->GetActiveChallengeNumber();
        // Stored for the next OnLevelInit, which then opens the challenges menu; without a number
        // the field keeps its value.
        if (number > 0) challengeToShowAfterSceneLoad = number;
    }
    if (wasBonusLevel) {
        ShowBonusWinMenu();
    } else {
        ShowWinMenu(data);
    }
}

void UiManager::ShowBonusWinMenu() {
    if (hasScoreGroup) Hide(SCORE_GROUP, true, false);
    Show(BONUS_WIN_MENU, true, true);
}

void UiManager::ShowWinMenu(const Win& data) {
    if (hasProgressBar) Hide(PROGRESS_BAR, true, false);
    if (hasScoreGroup) Hide(SCORE_GROUP, true, false);
    Show(WIN_MENU, true, true, 1, std::any(data));
    Hide(LEVEL_NUMBER_INDICATOR, false, true);
    // After a challenge the counters stay as they are; otherwise those the level has are shown,
    // unless already up.
    if (wasChallenge) return;
    for (Counter counter : {Counter::GEMS, Counter::KEYS})
        if (HasCounter(counter) && !IsCounterShowing(counter)) ShowCounter(counter);
}

// The whole race screen goes before the fail menu fades in, as it does for the win menu, so
// nothing of it shows through the menu's shade; a revive brings it back.
Routine UiManager::FailRoutine(Fail data) {
    Hide(IN_GAME_MENU, true, false);
    Hide(LEVEL_NUMBER_INDICATOR, true, false);
    if (hasProgressBar) Hide(PROGRESS_BAR, true, false);
    if (hasScoreGroup) Hide(SCORE_GROUP, true, false);
    co_await RealSeconds(FAIL_MENU_DELAY);
    Show(FAIL_MENU, true, true, 1, std::any(data));
}

void UiManager::OnRevive() {
    if (!wasChallenge) Show(IN_GAME_MENU, true, false);
    Hide(FAIL_MENU, true, true);
    Show(LEVEL_NUMBER_INDICATOR, true, false);
    // Back as the level showed them: no bar in a bonus level, no score in a challenge.
    if (hasProgressBar && !wasBonusLevel) Show(PROGRESS_BAR, true, false);
    if (hasScoreGroup && !wasChallenge) Show(SCORE_GROUP, true, false);
}

void UiManager::ShowFlash() {
    Node* flash = CanvasChild(FLASH);
    auto* group = flash ? flash->GetComponent<CanvasGroup>() : nullptr;
    if (!group) {
        Log::Error("UI object \"{}\" not found", FLASH);
        return;
    }
    Ui::SetActive(flash, true);
    // A fade still running from an earlier flash would pull the alpha down against the new one.
    Tweens::Kill(group);
    group->alpha = FLASH_OPACITY;
    // The canvas can go away within the 0.3 seconds, so the callback holds a Ref it can test
    // rather than a bare pointer.
    Ref<Node> node(flash);
    Tweens::ToField<&CanvasGroup::alpha>(group, 0.0f, FLASH_DURATION)
        .SetEase(Ease::Linear)
        .SetRealTime()
        .OnComplete([node] {
            if (node) Ui::SetActive(node.Get(), false);
        });
}

void UiManager::ShowChallengesMenu() {
    Hide(START_MENU, false, true);
    Hide(LEVEL_NUMBER_INDICATOR, false, true);
    Show(CHALLENGES_MENU, false, false);
    if (IsCounterShowing(Counter::KEYS)) HideCounter(Counter::KEYS);
    // Paired with the WorldNoLongerOccluded that HideChallengesMenu sends.
    EventManager::Call<Events::UI::WorldOccluded>();
}

void UiManager::HideChallengesMenu() {
    // A start menu already up only replays its entrance; otherwise it is shown without delay,
    // together with the level number.
    if (IsShown(START_MENU)) {
        Ui::PlayAppearAnimation(CanvasChild(START_MENU));
    } else {
        ShowStartMenu(0);
        Show(LEVEL_NUMBER_INDICATOR, false, true);
    }
    Hide(CHALLENGES_MENU, false, false);
    if (hasKeyGroup) ShowCounter(Counter::KEYS);
    EventManager::Call<Events::UI::WorldNoLongerOccluded>();
}

void UiManager::ShowSettingsMenu() {
    Hide(START_MENU, false, true);
    Hide(LEVEL_NUMBER_INDICATOR, false, true);
    Show(SETTINGS_MENU, false, true);
    // The ad is hidden while the settings are open, and HideSettingsMenu shows it again.
    if (MarqueeAdManager::instance) MarqueeAdManager::instance->HideAd();
}

void UiManager::HideSettingsMenu() {
    ShowStartMenu(0);
    Show(LEVEL_NUMBER_INDICATOR, false, true);
    Hide(SETTINGS_MENU, false, true);
    if (MarqueeAdManager::instance) MarqueeAdManager::instance->ShowAd();
}

void UiManager::ShowMessage(const std::string& message) {
    // The text is set once the box has been shown; without a box the message is dropped.
    if (auto* box = Show<MessageBox>(false, true)) box->ShowMessage(message);
}

void UiManager::ShowRateOffer() {
    Show<RateOffer>(false, true);
}

void UiManager::OnAdRequested() {
    // Stays up until OnAdRequestOver hides it at the same fade speed.
    Show(WAIT_OVERLAY, true, false, WAIT_OVERLAY_FADE_SPEED);
}

void UiManager::OnAdRequestOver() {
    Hide(WAIT_OVERLAY, true, false, WAIT_OVERLAY_FADE_SPEED);
}

void UiManager::ShowChallengeAfterSceneLoad(int32_t challengeNumber) {
    // Only stored: the next OnLevelInit acts on it. Numbers count from 1, with -1 for none.
    challengeToShowAfterSceneLoad = challengeNumber;
}

bool UiManager::CanStartGame() const {
    if (!UiManagerBase::CanStartGame()) return false;
    // StartMenu and LevelNumberIndicator on the stack let the tap through; add SettingsMenu and it
    // is refused. An empty stack passes, and so do references whose element is gone.
    return std::all_of(stack.begin(), stack.end(), [](const Ref<UiElement>& element) {
        if (!element) return true;
        const std::string& name = element->node()->name();
        return std::find(WAITING_SCREENS.begin(), WAITING_SCREENS.end(), name) !=
               WAITING_SCREENS.end();
    });
}

bool UiManager::HandleBackButtonPress() {
    // A screen may hide itself (and so leave the stack) while it handles the key.
    const std::vector<Ref<UiElement>> shown = stack;
    // Topmost screen first, and the first to take the key ends the search. A false result lets
    // GameManager send the app to the background.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (UiElement* element = it->Get(); element && element->HandleBackButton()) return true;
    return false;
}

Node* UiManager::CanvasChild(std::string_view path) const {
    // Null when the canvas or the child is missing, which callers have to allow for.
    return canvas ? canvas->node()->Find(path) : nullptr;
}

bool UiManager::IsShown(std::string_view path) const {
    const Node* n = CanvasChild(path);
    return n && Ui::IsActive(n);
}

Node* UiManager::CounterNode(Counter counter) const {
    return CanvasChild(counter == Counter::GEMS ? "Inventory/Gems" : "Inventory/Keys");
}

void UiManager::ShowCounter(Counter counter) {
    if (counter == Counter::GEMS && gemGroup) gemGroup->Show();
    if (counter == Counter::KEYS && keyGroup) keyGroup->Show();
}

void UiManager::HideCounter(Counter counter) {
    if (counter == Counter::GEMS && gemGroup) gemGroup->Hide();
    if (counter == Counter::KEYS && keyGroup) keyGroup->Hide();
}

bool UiManager::IsCounterShowing(Counter counter) const {
    // A missing group counts as not showing.
    if (counter == Counter::GEMS) return gemGroup && gemGroup->IsShowing();
    return keyGroup && keyGroup->IsShowing();
}

void RegisterUiManagerTypes() {
    // The flags are exposed under these names; the methods above test them before they touch a
    // widget that the level's canvas may lack.
    Reflect::Component<UiManager>("UiManager")
        .Field("hasGemGroup", &UiManager::hasGemGroup)
        .Field("hasKeyGroup", &UiManager::hasKeyGroup)
        .Field("hasScoreGroup", &UiManager::hasScoreGroup)
        .Field("hasProgressBar", &UiManager::hasProgressBar);
}
