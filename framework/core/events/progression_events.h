/*
 * Carries race, level, gem and score news as small value structs, each derived from IGameEvent and
 * identified by its FullName. Events without fields say everything by their type. Every
 * constructor here gives defaults to all its parameters, so each of those events can also be built
 * without arguments. Values are stored as passed, with no range check, so the sender has to keep
 * the ranges noted at the fields.
 */
#pragma once
// Race outcome, levels, gems and score.
#include <cstdint>

#include "framework/core/events/i_game_event.h"

namespace Events::Progression {

// Kind of a level; LevelManager names it LevelManager::LevelType.
enum class LevelType : int32_t { COMMON = 0, BONUS = 1, CHALLENGE = 2 };

struct Start : IGameEvent {
    // The string is written by hand and not derived from the type, so renaming a struct or its
    // namespace leaves it unchanged.
    static constexpr std::string_view FullName = "Events.Progression.Start";
};
struct Win : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.Win";
    // Arguments are positional: Win(50) means 50 gems, not perfect, no extra. The constructor is
    // not explicit, so a bare integer converts to a Win.
    Win(int32_t reward = 0, bool perfect = false, int32_t perfectReward = 0)
        : reward(reward), perfect(perfect), perfectReward(perfectReward) {}
    int32_t reward = 0;         // gems awarded for the level
    bool perfect = false;       // finished perfectly
    int32_t perfectReward = 0;  // extra gems for a perfect finish
};
struct Fail : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.Fail";
    // Progress is a whole percentage here but a fraction in LevelProgressChanged: halfway is 50 in
    // this event and 0.5 in that one.
    Fail(int32_t progressPercent = 0, bool canRevive = false)
        : progressPercent(progressPercent), canRevive(canRevive) {}
    int32_t progressPercent = 0;  // 0 to 100
    bool canRevive = false;
};
struct LoadLevel : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.LoadLevel";
    // Without arguments this stands for level 0 of the COMMON kind.
    LoadLevel(LevelType levelType = LevelType::COMMON, int32_t levelNumber = 0)
        : levelType(levelType), levelNumber(levelNumber) {}
    LevelType levelType = LevelType::COMMON;
    int32_t levelNumber = 0;  // the level asset to build
};
struct Revive : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.Revive";
};
struct SkipLevel : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.SkipLevel";
};
struct Restart : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.Restart";
};
struct LevelProgressChanged : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.LevelProgressChanged";
    // explicit keeps a plain number from turning into an event unnoticed; the other one-value
    // events below do the same.
    explicit LevelProgressChanged(float progress = 0) : progress(progress) {}
    float progress = 0;  // 0 to 1
};
struct AddGems : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.AddGems";
    explicit AddGems(int32_t count = 0) : count(count) {}
    int32_t count = 0;
};
struct SpendGems : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.SpendGems";
    // AddGems has the same single field, so only the event type tells a listener which way the
    // count goes.
    explicit SpendGems(int32_t count = 0) : count(count) {}
    int32_t count = 0;
};
struct GemCountChanged : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.GemCountChanged";
    // An omitted argument gives 0, which a receiver cannot tell from a real count of zero.
    explicit GemCountChanged(int32_t gemCount = 0) : gemCount(gemCount) {}
    int32_t gemCount = 0;
};
struct AddScore : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.AddScore";
    explicit AddScore(int32_t count = 0) : count(count) {}
    int32_t count = 0;
};
struct ScoreChanged : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.ScoreChanged";
    explicit ScoreChanged(int32_t score = 0) : score(score) {}
    int32_t score = 0;
};
struct VerbalRewardGiven : IGameEvent {
    static constexpr std::string_view FullName = "Events.Progression.VerbalRewardGiven";
    explicit VerbalRewardGiven(int32_t tier = 0) : tier(tier) {}
    int32_t tier = 0;
};

}  // namespace Events::Progression
