/*
 * Drives the game through its own buttons, one coroutine per race. Each Init event clears the last
 * result and starts PlayLevel, which clears menus, builds the vehicle, races, reports and taps a
 * button of the result menu; the next race waits for the next Init. The Win and Fail listeners
 * only set resultIn_ and won_, which PlayLevel polls. The counts of races, passed levels and lost
 * tries live in the component, so they carry over from one PlayLevel to the next.
 */
#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <set>

#include "engine/ui/ui.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/ui/ui.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/gem_manager.h"
#include "framework/progression/level_manager.h"
#include "framework/progression/score_manager.h"
#include "game/autoplay/screen_taps.h"
#include "game/editor/model_handler.h"
#include "game/level/level_generator.h"
#include "game/state/game_manager.h"
#include "game/walls/wall.h"

using namespace Engine;

using AutoplayTaps::IsShown;
using AutoplayTaps::ScreenPath;
using AutoplayTaps::TapNode;
using AutoplayTaps::TapWhenShown;

namespace {
// The race limit is measured with Time::time, the menu limit with the real time since startup.
constexpr double kMaxRaceSeconds = 150;
constexpr double kMenuWaitSeconds = 30;
}  // namespace

// Walks the whole node tree with an explicit stack. The visiting order does not matter, as the set
// drops duplicates and sorts. A level with neither known ground nor walls gives an empty string.
std::string Autoplay::ChooseDna(const Node& level) {
    std::set<char> parts;
    std::vector<const Node*> stack{&level};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->CompareTag("Road")) {
            const std::string& name = n->name();
            // The plain "Road" test must come last: a name holding both "Stony" and "Road" would
            // otherwise count as R.
            if (name.find("Stony") != std::string::npos)
                parts.insert('O');
            else if (name.find("Water") != std::string::npos)
                parts.insert('B');
            else if (name.find("Treadmill") != std::string::npos)
                parts.insert('H');
            else if (name.find("Road") != std::string::npos)
                parts.insert('R');
        }
        // Independent of the tag, so one node can call for both a ground part and T.
        if (n->GetComponent<Wall>()) parts.insert('T');
        for (auto& c : n->children()) stack.push_back(c.get());
    }
    return std::string(parts.begin(), parts.end());  // std::set keeps "BHORT" order
}

void Autoplay::OnEnable() {
    // A second enable must not add the listeners again, or one Init would start two PlayLevel
    // routines tapping at once.
    if (registered_) return;
    registered_ = true;
    using namespace Events;
    EventManager::AddListener<Core::Init>(this, [this] {
        // won_ is left as it was, so it means something only while resultIn_ is true.
        resultIn_ = false;
        StartRoutine(PlayLevel());
    });
    EventManager::AddListener<Progression::Win>(this, [this] {
        resultIn_ = true;
        won_ = true;
    });
    EventManager::AddListener<Progression::Fail>(this, [this] {
        resultIn_ = true;
        won_ = false;
    });
}

// Adds the first missing parts in "BHORT" order, counted from the given dna and not from the last
// try: "R" with 2 failures becomes "BHR". From 4 failures on "R" has become "BHORT", and further
// failures change nothing.
std::string Autoplay::NextDna(const std::string& dna, int failures) {
    std::string next = dna;
    for (const char part : std::string("BHORT")) {
        if (failures <= 0) break;
        if (next.find(part) != std::string::npos) continue;
        next += part;
        --failures;
    }
    std::sort(next.begin(), next.end(), [](char a, char b) {
        return std::string("BHORT").find(a) < std::string("BHORT").find(b);
    });
    return next;
}

// Taps one button per part, such as "RButton" for R. An empty dna taps nothing and only waits.
Routine Autoplay::BuildVehicle(const std::string& dna) {
    for (char part : dna) {
        co_await TapNode(std::string(1, part) + "Button");
        co_await RealSeconds(0.15);
    }
    // Lets the last model change finish before the caller taps race.
    co_await RealSeconds(ModelHandler::MODEL_CHANGE_TIME + 0.2);
}

Routine Autoplay::PlayLevel() {
    // Read now: a win moves the level manager on to the next level.
    const LevelManager* levels = LevelManager::instance.Get();
    const bool bonus = levels && levels->IsBonusLevel();
    const int levelNumber = !levels ? 0
                            : bonus ? levels->GetBonusLevelNumber()
                                    : levels->GetCommonLevelNumber();
    // The kind is part of the key, so bonus level 3 and common level 3 do not share their lost
    // tries.
    const std::string levelKey = (bonus ? "bonus" : "common") + std::to_string(levelNumber);
    // Counts from 1. played_ grows only after a race is reported, so leaving early for a challenge
    // does not use up a number.
    const int race = played_ + 1;
    if (levelKey != failedLevel_) {
        failedLevel_ = levelKey;
        failures_ = 0;
    }
    co_await RealSeconds(0.5);
    co_await tour_.LeaveMenus();
    const bool challenge =
        ChallengesManager::instance && ChallengesManager::instance->IsAnyChallengeActive();
    if (visitScreens && tour_.stuckOn().empty() && !bonus && !challenge) {
        bool challengeStarted = false;
        co_await tour_.VisitWaitingScreens(challengeStarted);
        // The scene restarts on the challenge; its Init plays it.
        if (challengeStarted) co_return;
    }
    // Stopping without a tap ends the run here, as no button is pressed that would lead on to
    // another race.
    if (!tour_.stuckOn().empty()) {
        if (onStuck) onStuck(tour_.stuckOn());
        co_return;
    }
    Node* level = LevelGenerator::instance ? LevelGenerator::instance->level.Get() : nullptr;
    // Only on a first try at the level: if race 3 is a retry, the experiment is dropped, not put
    // off.
    const bool experiment = race == experimentOnRace && failures_ == 0;
    // Without a built level the choice starts from "R".
    const std::string dna = experiment
                                ? std::string()
                                : NextDna(level ? ChooseDna(*level) : std::string("R"), failures_);
    co_await BuildVehicle(dna);
    co_await TapNode("RaceButton");
    co_await Until([] {
        return GameManager::instance &&
               GameManager::instance->gameState == GameManager::GameState::RACE;
    });
    co_await RealSeconds(0.6);
    // The first tap of the race sets every vehicle going.
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() * 0.6f);
    // Press and release are queued a frame apart, so they reach the game as two separate steps.
    World::Current().input().QueuePointerDown(centre);
    co_await NextFrame();
    World::Current().input().QueuePointerUp(centre);
    const double started = Time::time();
    // With skipEvery at 7 this picks races 7, 14 and so on, except the experiment, which has to be
    // driven.
    const bool skip = !experiment && skipEvery > 0 && race % skipEvery == 0;
    bool skipped = false;
    if (skip) {
        co_await RealSeconds(1.0);
        const std::string skipButton = ScreenPath("InGameMenu/SkipButton");
        // The race may have ended during the pause; a tap then would come too late to count as a
        // skip.
        if (IsShown(skipButton) && !resultIn_) {
            co_await TapNode(skipButton);
            skipped = true;
        }
    }
    int revives = 0;
    // Runs at most twice: the first result, then the one after a revive. The time limit counts
    // from the first start, so a revived race gets no fresh 150 seconds.
    for (;;) {
        co_await Until(
            [this, started] { return resultIn_ || Time::time() - started > kMaxRaceSeconds; });
        if (!resultIn_ || won_ || revives > 0 || !takeSecondChance) break;
        // Cleared first because AnswerFail returns early on several paths and sets it only at its
        // end.
        revived_ = false;
        co_await AnswerFail();
        if (!revived_) break;
        // The revived race goes on from just before the line; its next crossing decides.
        ++revives;
        // Without this the wait above would end at once on the old failure.
        resultIn_ = false;
    }
    // The values follow the field order of LevelResult. The level number and kind are those read
    // before the race. After a timeout won_ may still hold an earlier race's win, hence the tests
    // with resultIn_.
    LevelResult result{levelNumber,
                       bonus,
                       challenge,
                       ModelHandler::instance ? ModelHandler::instance->dna : dna,
                       resultIn_,
                       won_ && resultIn_,
                       skipped && won_ && resultIn_,
                       revives,
                       Time::time() - started,
                       GemManager::instance ? GemManager::instance->GetGemCount() : 0,
                       ScoreManager::instance ? ScoreManager::instance->GetScore() : 0};
    // A lost experiment says nothing about the parts the level calls for.
    if (!result.won && !experiment) ++failures_;
    if (onLevel) onLevel(result);
    ++played_;
    if (result.won) ++passed_;
    if (failures_ >= MAX_TRIES_PER_LEVEL)
        Log::Error("Autoplay: gave up on {} after {} lost races", levelKey, failures_);
    // Ends without answering the result menu, so the bot itself starts no further race.
    if (passed_ >= levelsToPlay || failures_ >= MAX_TRIES_PER_LEVEL) {
        if (onDone) onDone();
        co_return;
    }
    if (result.won) {
        co_await AnswerWin(bonus);
    } else if (!resultIn_) {
        // Stuck on the track.
        co_await TapWhenShown(ScreenPath("InGameMenu/RestartButton"));
    } else {
        // Second chance used or not offered: take the menu's restart.
        co_await TapWhenShown(ScreenPath("FailMenu/DeclineButton"));
    }
}

// A bonus level has its own menu with a single claim button; other wins wait for whichever button
// appears first.
Routine Autoplay::AnswerWin(bool bonus) {
    if (bonus) {
        co_await TapWhenShown(ScreenPath("BonusWinMenu/ClaimButton"));
        co_return;
    }
    // The reward button when the level pays gems, else the next button.
    const std::string reward = ScreenPath("WinMenu/RewardButton");
    const std::string next = ScreenPath("WinMenu/NextButton");
    const double since = Time::realtimeSinceStartup();
    co_await Until([&, since] {
        return IsShown(reward) || IsShown(next) ||
               Time::realtimeSinceStartup() - since > kMenuWaitSeconds;
    });
    // Reward is preferred when both show. If the wait ran out, it falls back to the next button.
    co_await TapWhenShown(IsShown(reward) ? reward : next);
}

// Takes the second chance if it is offered and reports through revived_, which stays false on each
// early return so that PlayLevel goes on to the restart.
Routine Autoplay::AnswerFail() {
    // The fail menu comes 0.6 s after the result; the second chance is offered at once with it.
    const std::string menu = ScreenPath("FailMenu/DeclineButton");
    const double since = Time::realtimeSinceStartup();
    co_await Until([&, since] {
        return IsShown(menu) || Time::realtimeSinceStartup() - since > kMenuWaitSeconds;
    });
    co_await RealSeconds(0.3);
    const std::string revive = ScreenPath("FailMenu/SecondChance/ReviveButton");
    if (!IsShown(revive)) co_return;
    if (visitScreens) co_await tour_.TryUnwatchedAdvert(revive);
    // Checked again, since the advert trial taps the same button and opens a message over the
    // menu.
    if (!IsShown(revive)) co_return;
    co_await TapNode(revive);
    // The limit still counts from the start of this routine, so the time spent on the advert trial
    // is included.
    co_await Until([since] {
        return (GameManager::instance &&
                GameManager::instance->gameState == GameManager::GameState::RACE &&
                GameManager::instance->state == GameManager::State::PLAYING) ||
               Time::realtimeSinceStartup() - since > kMenuWaitSeconds;
    });
    revived_ = GameManager::instance && GameManager::instance->state == GameManager::State::PLAYING;
}
