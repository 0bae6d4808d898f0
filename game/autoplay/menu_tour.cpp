/*
 * Visits the screens around a race and closes menus that cover the level, by tapping their
 * buttons. LeaveOne closes one menu and checks that it has gone; a menu that stays, or one that
 * does not open, goes through Stuck into stuckOn_, which callers test before going on. visited_
 * records what has been seen, so settings and challenges are each toured once, and the advert
 * trial is not repeated after a message box has been met.
 */
#include "game/autoplay/menu_tour.h"

#include <array>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "framework/common_ui/common_ui.h"
#include "framework/core/console/debug_console.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/challenges_menu.h"
#include "game/autoplay/screen_taps.h"

using namespace Engine;
using AutoplayTaps::IsShown;
using AutoplayTaps::ScreenPath;
using AutoplayTaps::TapNode;
using AutoplayTaps::TapWhenShown;

namespace {
// The limit for each single tap or wait, not for a whole visit.
constexpr double MENU_WAIT_SECONDS = 10;
constexpr double SWITCH_PAUSE_SECONDS = 0.3;
// The menus that may cover a waiting level, newest first, as the back key would meet them.
constexpr std::array<const char*, 4> COVERING = {"MessageBox", "RateOffer", "SettingsMenu",
                                                 "ChallengesMenu"};
// Paths below "SettingsMenu", joined to it by In.
constexpr std::array<const char*, 3> SWITCHES = {"Panel/Sound/SoundButton",
                                                 "Panel/Vibration/VibrationButton",
                                                 "Panel/Notifications/NotificationsButton"};

std::string In(const std::string& screen, const std::string& part) {
    return ScreenPath(screen + "/" + part);
}

// The challenges button is the bar's entry of that kind, built behind the left end piece.
std::string ChallengesButton() {
    // An empty result means there is no such button, and VisitChallenges then skips the visit.
    if (!CommonUi::instance) return {};
    const auto& entries = CommonUi::instance->Config().startMenuBottomButtons;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].type == BottomButton::CHALLENGE) {
            Node* bar = World::Current().FindNode(ScreenPath("StartMenu/ButtonsBar"));
            // Child 0 is the end piece, so entry 2 is child 3. The bounds check covers a bar that
            // holds fewer nodes than the configuration lists.
            Node* button = bar && i + 1 < bar->childCount() ? bar->GetChild(i + 1) : nullptr;
            return button ? ScreenPath("StartMenu/ButtonsBar/") + button->name() : std::string();
        }
    return {};
}

// A missing node, or one without a Button, counts as not interactable.
bool Interactable(const std::string& path) {
    Node* node = World::Current().FindNode(path);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    return button && button->IsInteractable();
}
}  // namespace

void MenuTour::Stuck(const std::string& screen) {
    // Keeps the first screen that got stuck; later ones are only logged.
    if (stuckOn_.empty()) stuckOn_ = screen;
    Log::Error("Autoplay: could not leave {}", screen);
}

// Tests each menu just before leaving it, so one uncovered by closing another is still caught. A
// stuck menu does not end the loop.
Routine MenuTour::LeaveMenus() {
    for (const char* screen : COVERING)
        if (IsShown(ScreenPath(screen))) co_await LeaveOne(screen);
}

// Taps what closes the given menu, then waits for it to disappear. A name without a branch gets no
// taps, only the wait.
Routine MenuTour::LeaveOne(const std::string& screen) {
    if (screen == "MessageBox") {
        co_await TapWhenShown(In(screen, "Box/OkButton"), MENU_WAIT_SECONDS);
        // Also set when the box turned up by itself, in which case TryUnwatchedAdvert has nothing
        // left to show.
        visited_.insert(MESSAGE);
    } else if (screen == "RateOffer") {
        // Five stars: the store's page is only logged here.
        co_await TapWhenShown(In(screen, "Box/Stars/Star5"), MENU_WAIT_SECONDS);
        co_await TapWhenShown(In(screen, "Box/RateButton"), MENU_WAIT_SECONDS);
        visited_.insert(RATING);
    } else if (screen == "SettingsMenu") {
        co_await TapWhenShown(In(screen, "Panel/CloseButton"), MENU_WAIT_SECONDS);
    } else if (screen == "ChallengesMenu") {
        // An open box lies over the menu, so it is closed before the back button is tapped.
        for (const char* box : {"ChallengeBox", "VideoBox"})
            if (IsShown(In(screen, box)))
                co_await TapWhenShown(In(screen, std::string(box) + "/Box/TopBar/CloseButton"),
                                      MENU_WAIT_SECONDS);
        co_await RealSeconds(0.3);  // the box fades out
        co_await TapWhenShown(In(screen, "Header/BackButton"), MENU_WAIT_SECONDS);
    }
    // Starts after the taps, so closing has the full limit however long they took.
    const double since = Time::realtimeSinceStartup();
    co_await Until([&screen, since] {
        return !IsShown(ScreenPath(screen)) ||
               Time::realtimeSinceStartup() - since > MENU_WAIT_SECONDS;
    });
    if (IsShown(ScreenPath(screen))) Stuck(screen);
}

// Settings come first, and challenges follow only if nothing is stuck. When challengeStarted comes
// back true the scene is restarting, and the caller must end its own routine.
Routine MenuTour::VisitWaitingScreens(bool& challengeStarted) {
    challengeStarted = false;
    if (!visited_.contains(SETTINGS)) co_await VisitSettings();
    if (stuckOn_.empty() && !visited_.contains(CHALLENGES))
        co_await VisitChallenges(challengeStarted);
}

Routine MenuTour::VisitSettings() {
    const std::string open = ScreenPath("StartMenu/SettingsButton");
    // Not marked as visited, so the next waiting level tries again.
    if (!IsShown(open)) co_return;
    co_await TapNode(open);
    bool shown = false;
    co_await AutoplayTaps::WaitShown(ScreenPath("SettingsMenu/Panel"), MENU_WAIT_SECONDS, shown);
    if (!shown) {
        // Names the start menu because the settings panel did not appear and the bot is still
        // there.
        Stuck("StartMenu");
        co_return;
    }
    co_await RealSeconds(SWITCH_PAUSE_SECONDS);
    // Two taps per switch leave each setting as it was found.
    for (const char* path : SWITCHES)
        for (int turn = 0; turn < 2; ++turn) {  // off and on again, or on and off again
            co_await TapNode(In("SettingsMenu", path));
            co_await RealSeconds(SWITCH_PAUSE_SECONDS);
        }
    visited_.insert(SETTINGS);
    co_await LeaveOne("SettingsMenu");
}

Routine MenuTour::VisitChallenges(bool& challengeStarted) {
    const std::string open = ChallengesButton();
    // A missing, hidden or disabled button leaves the visit open for a later level.
    if (open.empty() || !IsShown(open) || !Interactable(open)) co_return;
    co_await RealSeconds(0.3);  // the bar slides in
    co_await TapNode(open);
    bool shown = false;
    co_await AutoplayTaps::WaitShown(ScreenPath("ChallengesMenu/Header/BackButton"),
                                     MENU_WAIT_SECONDS, shown);
    if (!shown) {
        Stuck("StartMenu");
        co_return;
    }
    // The first challenge a person can start: open, and needing no video.
    int first = -1;
    // The loop stops at the first match; first stays -1 when each challenge is locked or needs a
    // video.
    for (int i = 0; i < ChallengesManager::CHALLENGE_COUNT && first < 0; ++i)
        if (!ChallengesMenu::IsChallengeLocked(i) && !ChallengesMenu::IsVideoLocked(i)) first = i;
    // Set before the outcome is known, so a list with nothing to start is not opened again before
    // each race.
    visited_.insert(CHALLENGES);
    if (first < 0) {
        co_await LeaveOne("ChallengesMenu");
        co_return;
    }
    co_await RealSeconds(1.0);  // the list pops in one by one
    const std::string list = "ChallengesMenu/ScrollRect/ListParent/Challenges/";
    // Indices count from 0 and node names from 1: index 0 is "Challenge1".
    co_await TapNode(ScreenPath(list + "Challenge" + std::to_string(first + 1)));
    co_await TapWhenShown(In("ChallengesMenu", "ChallengeBox/Box/Buttons/Start"),
                          MENU_WAIT_SECONDS);
    // Asks the manager rather than the menu whether the start took effect; if not, the bot is
    // still in the challenges menu.
    challengeStarted =
        ChallengesManager::instance && ChallengesManager::instance->IsAnyChallengeActive();
    if (!challengeStarted) Stuck("ChallengesMenu");
}

// Has the rewarded advert end unwatched once, to bring up the message box, then closes it so that
// the caller can revive for real. Without the "adtest" command it does nothing.
Routine MenuTour::TryUnwatchedAdvert(const std::string& reviveButton) {
    const auto& commands = DInternal::DebugConsole::GetCommands();
    if (visited_.contains(MESSAGE) || !commands.contains("adtest")) co_return;
    DInternal::DebugConsole::Execute("adtest rewarded-show incomplete");
    co_await TapNode(reviveButton);
    bool shown = false;
    co_await AutoplayTaps::WaitShown(ScreenPath("MessageBox/Box/OkButton"), MENU_WAIT_SECONDS,
                                     shown);
    // Restored before the test of shown, so that the real revive gets a working advert even if no
    // message came.
    DInternal::DebugConsole::Execute("adtest rewarded-show succeed");
    if (!shown) co_return;
    co_await LeaveOne("MessageBox");
}
