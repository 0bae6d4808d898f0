#pragma once
// The game's UI manager, the main one of the game scene: which screens show in each phase of a
// level (waiting, racing, won, failed), the menus framework screens open by name, and the two
// questions the game state asks it: may a tap start the race, and did a screen take the back key.
//
// Screens are addressed by their node names under the canvas ("StartMenu", "Inventory/Gems"),
// so the manager drives each screen whatever element component it carries.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/ui/ui_manager_base.h"

class GemGroup;
class KeyGroup;

class UiManager final : public UiManagerBase {
  public:
    static inline Singleton::Instance<UiManager> instance;

    // Which inventory screens this game uses.
    bool hasGemGroup = true;
    bool hasKeyGroup = true;
    bool hasScoreGroup = true;
    bool hasProgressBar = true;
    // Found under the canvas child "Inventory" at every Init.
    Engine::Ref<GemGroup> gemGroup;
    Engine::Ref<KeyGroup> keyGroup;

    // Challenge number (from 1) whose box the challenges menu opens at the next Init; -1 for none.
    int32_t challengeToShowAfterSceneLoad = -1;
    bool wasBonusLevel = false;
    bool wasChallenge = false;
    bool bonusLevelIndicatorDisappeared = false;
    bool levelOver = false;
    // The developers' frame-rate meter, turned on and off with the F key.
    bool fpsMeterOn = false;

    // Also reachable by name through Invoke.
    void ShowMessage(const std::string& message);
    void OnAdRequested();
    void OnAdRequestOver();
    void ShowSettingsMenu();
    void HideSettingsMenu();
    void ShowChallengesMenu();
    void HideChallengesMenu();
    void ShowChallengeAfterSceneLoad(int32_t challengeNumber);
    // The star prompt; on this desktop it also stands in for the store's review sheet.
    void ShowRateOffer();

    // A tap off the UI may start the race only while nothing but the waiting screens is shown.
    bool CanStartGame() const;
    // Offers the back key to the shown screens, newest first; true once one took it.
    bool HandleBackButtonPress();

    void ShowStartMenu(float delay);
    void ShowChallengeStartMenu(float delay);
    void ShowWinMenu(const Events::Progression::Win& data);
    void ShowBonusWinMenu();
    void ShowFlash();
    void OnRoadMapHide();
    void ToggleFpsMeter();

  protected:
    void Init() override;

  private:
    enum class Counter { GEMS, KEYS };

    void OnLevelInit();
    void OnWin(const Events::Progression::Win& data);
    void OnRevive();
    Engine::Routine OnStart();
    Engine::Routine FailRoutine(Events::Progression::Fail data);
    Engine::Routine BonusBadgeRoutine();
    Engine::Routine ChallengeStartMenuRoutine(float delay);

    Engine::Node* CanvasChild(std::string_view path) const;
    bool IsShown(std::string_view path) const;
    // The gem and key counters show and hide themselves, off the stack, so they never keep a
    // tap from starting the race.
    Engine::Node* CounterNode(Counter counter) const;
    bool HasCounter(Counter counter) const {
        return counter == Counter::GEMS ? hasGemGroup : hasKeyGroup;
    }
    void ShowCounter(Counter counter);
    void HideCounter(Counter counter);
    bool IsCounterShowing(Counter counter) const;
    void RegisterMethods();
    void ShowFpsMeter();
};
