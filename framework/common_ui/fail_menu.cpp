/*
 * Shows the result of a lost race and offers a timed revive. OnShow takes the Fail record, settles
 * whether a challenge is running, stops what the last showing left behind, and then fills the
 * texts, the banner, the second-chance panel and the record line. Start wires the buttons and the
 * listeners that keep reviveUseCount. The ring tween and Countdown run side by side, and both the
 * revive button and the next OnShow stop them. OnShow can come before Start, so both call
 * FindNodes.
 */
#include "framework/common_ui/fail_menu.h"

#include <string>
#include <utility>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/ads/ad_manager.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/ui/ui.h"
#include "framework/core/ui/ui_manager_base.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/score_manager.h"

namespace {

template <class T>
T* Require(Engine::Node* root, std::string_view path) {
    Engine::Node* found = root->Find(path);
    T* component = found ? found->GetComponent<T>() : nullptr;
    if (!component) Engine::Log::Error("FailMenu found no \"{}\"", path);
    return component;
}

Engine::Node* RequireNode(Engine::Node* root, std::string_view path) {
    Engine::Node* found = root->Find(path);
    if (!found) Engine::Log::Error("FailMenu found no \"{}\"", path);
    return found;
}

// Null is accepted here and in SetActive, so a menu lacking one of its nodes still shows the rest;
// the lookup has already logged the missing one.
void SetText(Engine::Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

void SetActive(Engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

void FailMenu::Start() {
    FindNodes();
    WireButtons();
    // A Start event gives back the full number of revives. The count rises with the Revive event
    // and not with the button press, so an advert that ends without a revive uses up nothing.
    EventManager::AddListener<Events::Progression::Start>(this, [this] { reviveUseCount = 0; });
    EventManager::AddListener<Events::Progression::Revive>(this, [this] { ++reviveUseCount; });
}

// The manager calls OnShow when it activates the menu, before the menu's first Start.
void FailMenu::FindNodes() {
    if (nodesFound) return;
    // Set before the lookups and not reset, so the tree is searched once and a missing part is
    // logged once; a node added later is not picked up.
    nodesFound = true;
    Engine::Node* root = node();
    banner = RequireNode(root, "Banner");
    bannerText = RequireNode(root, "Banner/Texts");
    titleText = Require<Engine::Text>(root, "Banner/Texts/Text");
    levelNumberText = Require<Engine::Text>(root, "Banner/Texts/LevelNumber");
    text = Require<Engine::Text>(root, "ProgressInfo");
    secondChance = Require<Engine::CanvasGroup>(root, "SecondChance");
    circle = Require<Engine::Image>(root, "SecondChance/HeartGroup/Circle");
    newRecordTitle = RequireNode(root, "NewRecordTitle");
    newRecordScore = Require<Engine::Text>(root, "NewRecordScore");
    declineText = Require<Engine::Text>(root, "DeclineButton/Text");
}

void FailMenu::WireButtons() {
    if (Engine::CanvasGroup* panel = secondChance.Get()) {
        if (auto* revive = panel->node()->GetComponentInChildren<Engine::Button>(true)) {
            revive->onClick.AddListener([this] { OnAdButtonPressed(); }, this);
        } else {
            Engine::Log::Error("FailMenu found no revive button in \"SecondChance\"");
        }
    }
    if (auto* decline = Require<Engine::Button>(node(), "DeclineButton"))
        decline->onClick.AddListener([this] { OnRestartPressed(); }, this);
}

void FailMenu::OnShow(const std::any& data) {
    const auto* fail = std::any_cast<Events::Progression::Fail>(&data);
    if (!fail) {
        Engine::Log::Error("FailMenu needs the Events.Progression.Fail record to show");
        return;
    }
    FindNodes();
    const ChallengesManager* challenges = ChallengesManager::instance.Get();
    // Has to be settled before the calls below: the texts, the record line and the decline label
    // depend on it, and so does the advert's name later.
    challengeActive = challenges && challenges->IsAnyChallengeActive();
    SetActive(bannerText.Get(), false);
    ShowTexts(*fail);

    // A countdown from an earlier showing would otherwise run on and fade out the panel that is
    // about to be offered again.
    circleTweener.Kill();
    StopAllRoutines();

    PopBanner();
    ShowSecondChance(CanOfferSecondChance(*fail));
    ShowNewRecord();
    SetText(declineText.Get(), challengeActive ? "Tap to go home" : "Tap to restart");
}

void FailMenu::ShowTexts(const Events::Progression::Fail& fail) {
    int32_t number = 0;
    if (challengeActive) {
        SetText(titleText.Get(), "Challenge\nFailed");
        number = ChallengesManager::instance->GetActiveChallengeNumber();
        SetText(text.Get(), "");
    } else {
        SetText(titleText.Get(), "Level\nFailed");
        // A fail does not advance the level, so this is the level just lost.
        if (const LevelManager* levels = LevelManager::instance.Get())
            number = levels->GetCommonLevelNumber();
        // A progress of 42 reads "42% Completed"; 0 leaves the line empty.
        SetText(text.Get(), fail.progressPercent != 0
                                ? std::to_string(fail.progressPercent) + "% Completed"
                                : "");
    }
    SetText(levelNumberText.Get(), std::to_string(number));
}

void FailMenu::PopBanner() {
    Engine::Node* b = banner.Get();
    if (!b) return;
    Engine::Tweens::Kill(b);
    b->SetLocalScale(Engine::Vector3(0));
    b->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    Engine::Tweens::Scale(b, 1.0f, BANNER_POP_DURATION).SetEase(Engine::Ease::InQuad).SetRealTime();
    SetActive(bannerText.Get(), true);
    // The level number pops in on its badge, as on the win menu; until then it stays hidden.
    Ui::PlayAppearAnimation(bannerText.Get());
}

// With the limit at 2, counts 0 and 1 still allow an offer and count 2 does not. OnShow asks once
// per showing, so an advert that becomes ready later does not bring up the panel.
bool FailMenu::CanOfferSecondChance(const Events::Progression::Fail& fail) const {
    AdManager* ads = AdManager::instance.Get();
    return fail.canRevive && reviveUseCount < MAX_REVIVE_USE_COUNT && ads &&
           ads->IsRewardedAdReady();
}

void FailMenu::ShowSecondChance(bool offered) {
    Engine::CanvasGroup* panel = secondChance.Get();
    if (!panel) return;
    Engine::Tweens::Kill(panel);  // a fade left from the last fail
    // The panel's node is not switched off. Alpha and blocksRaycasts change together, since an
    // invisible panel that still blocked raycasts would catch taps.
    panel->alpha = offered ? 1.0f : 0.0f;
    panel->blocksRaycasts = offered;
    if (offered) StartRoutine(Countdown());
}

// The ring and the wait both take SECOND_CHANCE_TIMEOUT in real time, so they end together: with
// linear easing the ring is half full after 5 of the 10 seconds. Without a ring image the wait
// still runs. Raycasts go off before the fade, so a fading panel takes no more taps.
Engine::Routine FailMenu::Countdown() {
    if (Engine::Image* ring = circle.Get()) {
        ring->fillAmount = 1;
        circleTweener =
            Engine::Tweens::ToField<&Engine::Image::fillAmount>(ring, 0.0f, SECOND_CHANCE_TIMEOUT)
                .SetEase(Engine::Ease::Linear)
                .SetRealTime();
    }
    co_await Engine::RealSeconds(SECOND_CHANCE_TIMEOUT);
    if (reviveUseCount < MAX_REVIVE_USE_COUNT) {
        if (Engine::CanvasGroup* panel = secondChance.Get()) {
            panel->blocksRaycasts = false;
            Engine::Tweens::ToField<&Engine::CanvasGroup::alpha>(panel, 0.0f,
                                                                 SECOND_CHANCE_FADE_DURATION)
                .SetRealTime();
        }
    }
}

void FailMenu::ShowNewRecord() {
    const ScoreManager* scores = ScoreManager::instance.Get();
    // A true record also proves that scores is not null, which the read of the high score below
    // relies on.
    const bool record = !challengeActive && scores && scores->IsHighscore();
    SetActive(newRecordTitle.Get(), record);
    if (Engine::Text* score = newRecordScore.Get()) {
        score->node()->SetActive(record);
        if (record) score->text = std::to_string(scores->GetHighscore());
    }
}

void FailMenu::OnAdButtonPressed() {
    AdManager* ads = AdManager::instance.Get();
    if (!ads) {
        Engine::Log::Error("FailMenu: no AdManager to show the revive advert");
        return;
    }
    // Revive is raised from the callback handed to the ad manager, and this menu's own listener
    // then counts it. Without an ad manager the method has already returned and the countdown
    // keeps running.
    ads->ShowRewardedAd(challengeActive ? "challenge-second-chance" : "second-chance",
                        [] { EventManager::Call<Events::Progression::Revive>(); }, {});
    // The panel stays in place while the advert runs, whatever its outcome.
    circleTweener.Kill();
    StopAllRoutines();
}

void FailMenu::OnRestartPressed() {
    if (SceneTransitionManager* transition = SceneTransitionManager::instance.Get()) {
        transition->RestartGameScene();
    } else {
        Engine::Log::Error("FailMenu: no SceneTransitionManager to restart the game scene");
    }
    // Outside a challenge the scene restart is all that happens. During one, the UI manager is
    // also asked, by method name, to open the challenge with this number.
    const ChallengesManager* challenges = ChallengesManager::instance.Get();
    if (!challenges || !challenges->IsAnyChallengeActive()) return;
    const int32_t number = challenges->GetActiveChallengeNumber();
    // A failed challenge ends with the scene; the restarted one opens the menu on it.
    if (number <= 0) return;
    if (UiManagerBase* ui = UiManagerBase::main.Get()) {
        ui->Invoke("ShowChallengeAfterSceneLoad", {number});
    } else {
        Engine::Log::Error("FailMenu: no main UI manager to open challenge {} after the restart",
                           number);
    }
}

bool FailMenu::HandleBackButton() {
    OnRestartPressed();
    return true;
}

void RegisterFailMenuTypes() {
    Engine::Reflect::Component<FailMenu>("FailMenu");
}
