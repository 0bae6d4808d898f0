#pragma once
// The bot's visit of the screens around the race, through their real buttons as a person
// would: the settings (each switch turned and turned back), the challenges (one started, then
// home again after it is won or lost), the rating prompt when it comes, and the message box of
// an advert that was not watched to its end. Any of those menus still up when a level waits is
// left the way a person leaves it; one that cannot be left stops the run.
#include <set>
#include <string>

#include "engine/core/routine.h"

class MenuTour {
  public:
    static constexpr const char* SETTINGS = "settings";
    static constexpr const char* CHALLENGES = "challenges";
    static constexpr const char* RATING = "rating";
    static constexpr const char* MESSAGE = "message";

    // Screens visited so far, by the names above.
    const std::set<std::string>& visited() const { return visited_; }
    // The menu the bot could not leave; empty while all is well.
    const std::string& stuckOn() const { return stuckOn_; }

    // Leaves whatever menu covers the waiting level: the message box, the rating prompt, the
    // challenges menu with its boxes, the settings.
    Engine::Routine LeaveMenus();
    // While a common level waits: the settings once, then once the challenges button opens,
    // one challenge. Sets `challengeStarted` when the scene is about to restart on it.
    Engine::Routine VisitWaitingScreens(bool& challengeStarted);
    // Before the fail menu's revive is taken: once, the advert is made to stop short (through
    // the test adverts' console command, when they are in use), and the message box it brings
    // is answered.
    Engine::Routine TryUnwatchedAdvert(const std::string& reviveButton);

  private:
    Engine::Routine VisitSettings();
    Engine::Routine VisitChallenges(bool& challengeStarted);
    Engine::Routine LeaveOne(const std::string& screen);
    void Stuck(const std::string& screen);

    std::set<std::string> visited_;
    std::string stuckOn_;
};
