#pragma once
// A bot that plays as a person would: it reads the level's ground, taps the part buttons for
// it, taps race, taps to start, and waits for the result. It plays a number of levels and
// reports one line per level.
#include <functional>
#include <string>

#include "engine/core/core.h"

class Autoplay final : public Engine::Component {
public:
    struct LevelResult {
        int level = 0;        // the common level's number, or the bonus level's in a bonus level
        bool bonus = false;
        std::string dna;
        bool finished = false;  // crossed the line before the time limit
        bool won = false;
        double raceTime = 0;
        int gems = 0;   // the balance once the result is in
        int score = 0;  // the race score once the result is in
    };

    int levelsToPlay = 5;
    // Called once per finished level; the app prints it.
    std::function<void(const LevelResult&)> onLevel;
    // Called when the bot has played its levels.
    std::function<void()> onDone;

    // The parts a person would pick for the ground and walls of the level now built.
    static std::string ChooseDna(const Engine::Node& level);

    void OnEnable() override;

private:
    Engine::Routine PlayLevel();
    Engine::Routine TapNode(const std::string& path);
    bool registered_ = false;
    bool resultIn_ = false;
    bool won_ = false;
    int played_ = 0;
};
