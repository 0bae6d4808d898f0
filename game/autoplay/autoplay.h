#pragma once
// A bot that plays as a person would: it reads the level's ground, taps the part buttons for
// it, taps race, taps to start, waits for the result and then answers the result menu through
// its buttons: next (or the reward) after a win, the claim after a bonus level, one revive and
// then a restart after a failure. Now and then it skips a level with the in-race skip button.
// Around the races it visits the other screens (MenuTour). It reports one line per race.
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/autoplay/menu_tour.h"

class Autoplay final : public Engine::Component {
  public:
    struct LevelResult {
        int level = 0;  // the common level's number, or the bonus level's in a bonus level
        bool bonus = false;
        bool challenge = false;
        std::string dna;
        bool finished = false;  // crossed the line before the time limit
        bool won = false;
        bool skipped = false;  // won through the skip-level advert
        int revives = 0;       // second chances taken in this race
        double raceTime = 0;
        int gems = 0;   // the balance once the result is in
        int score = 0;  // the race score once the result is in
    };

    // The run ends once the bot has passed this many levels (won or skipped), or has given up
    // on one after MAX_TRIES_PER_LEVEL lost races.
    int levelsToPlay = 5;
    static constexpr int MAX_TRIES_PER_LEVEL = 12;
    // Every this many races the bot skips the level instead of racing to the line (0: never).
    int skipEvery = 7;
    // On this race (counted from 1) the bot first tries the car with no parts, as a curious
    // player would; wherever the ground calls for a part it loses, which exercises the revive
    // and the restart (0: never).
    int experimentOnRace = 3;
    // Whether the bot also visits the screens around the race (settings, challenges, ...).
    bool visitScreens = true;
    // Whether the bot takes the fail menu's second chance (once per race) when it is offered.
    bool takeSecondChance = true;
    // Called once per race; the app prints it.
    std::function<void(const LevelResult&)> onLevel;
    // Called when the bot has played its levels, or gave up on one.
    std::function<void()> onDone;
    // Called when the bot met a menu it could not leave, with the menu's name; it stops there.
    std::function<void(const std::string&)> onStuck;

    // The screens around the race the bot has visited so far.
    const MenuTour& tour() const { return tour_; }

    // The parts a person would pick for the ground and walls of the level now built.
    static std::string ChooseDna(const Engine::Node& level);
    // After `failures` lost tries with `dna`, the next set to try: one more part each time.
    static std::string NextDna(const std::string& dna, int failures);

    void OnEnable() override;

  private:
    Engine::Routine PlayLevel();
    Engine::Routine BuildVehicle(const std::string& dna);
    Engine::Routine AnswerWin(bool bonus);
    Engine::Routine AnswerFail();
    MenuTour tour_;
    bool registered_ = false;
    bool resultIn_ = false;
    bool won_ = false;
    bool revived_ = false;  // the fail menu's revive was taken; the race goes on
    int played_ = 0;        // races
    int passed_ = 0;        // levels won or skipped
    // Lost tries at the level being played, by kind and number. A level once left is never met
    // again under the same key, so only the current one is kept.
    std::string failedLevel_;
    int failures_ = 0;
};
