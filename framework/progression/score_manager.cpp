/*
 * Follows the level events to keep a running score and the best one. A level start fixes the
 * multiplier, awards then add to the score, and a win or fail settles the best score and saves. A
 * fail moves the score aside so that a revive can bring it back before the next start discards it.
 * Awards between saves are held only in memory.
 */
#include "framework/progression/score_manager.h"

#include <algorithm>
#include <limits>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/progression_events.h"
#include "framework/core/singleton/singleton.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"

namespace {

// A scene without a ChallengesManager counts as having no active challenge.
bool IsChallengeActive() {
    return ChallengesManager::instance && ChallengesManager::instance->IsAnyChallengeActive();
}

struct MultiplierRange {
    int32_t start;
    int32_t end;  // 0: open-ended
    int32_t interval;
};
// The ranges must stay ascending and without gaps, since the calculation stops at the first one
// that starts above the level.
constexpr MultiplierRange MULTIPLIER_RANGES[] = {
    {1, 10, 1}, {11, 30, 2}, {31, 60, 3}, {61, 100, 4}, {101, 200, 5}, {201, 0, 10},
};

}  // namespace

// Counts, over all levels up to this one, those divisible by their range's interval. Level 35
// gives 10 from the first range, 15 - 5 = 10 from the second and 11 - 10 = 1 from the third, so
// 21. A level below 1 gives 0.
int32_t ScoreManager::CalculateScoreMultiplier(int32_t levelNumber) {
    int32_t multiplier = 0;
    for (const auto& range : MULTIPLIER_RANGES) {
        if (levelNumber < range.start) break;
        const int32_t end = range.end == 0 ? std::max(1000, levelNumber) : range.end;
        const int32_t last = std::min(end, levelNumber);
        // Multiples of the interval from start to last.
        multiplier += last / range.interval - (range.start - 1) / range.interval;
    }
    return multiplier;
}

void ScoreManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void ScoreManager::RegisterListeners() {
    using namespace Events::Progression;
    EventManager::AddListener<AddScore>(this, [this](const AddScore& e) { OnAddScore(e.count); });
    EventManager::AddListener<Events::Progression::Start>(this, [this] { OnStart(); });
    EventManager::AddListener<Win>(this, [this] { OnWin(); });
    EventManager::AddListener<Fail>(this, [this] { OnFail(); });
    EventManager::AddListener<Revive>(this, [this] { OnRevive(); });
}

// The running score itself is left alone here, which is how it carries over from level to level.
void ScoreManager::OnStart() {
    scoreBeforeFail = 0;
    const int32_t level =
        LevelManager::instance ? LevelManager::instance->GetCommonLevelNumber() : 1;
    scoreMultiplier = CalculateScoreMultiplier(level);
}

void ScoreManager::OnAddScore(int32_t count) {
    if (IsChallengeActive()) return;
    // Saturates rather than wrapping round.
    const int64_t sum = int64_t{score} + int64_t{count} * scoreMultiplier;
    // The sum cannot overflow before the clamp, as a product of two 32-bit values plus a third
    // fits in 64 bits.
    score = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
    EventManager::Call(Events::Progression::ScoreChanged(score));
}

void ScoreManager::OnWin() {
    if (IsChallengeActive()) return;
    highscore = std::max(highscore, score);
    Save();
}

void ScoreManager::OnFail() {
    if (IsChallengeActive()) return;
    // Raised before the score is set aside, so IsHighscore compares with the updated best: a run
    // of 700 against 500 matches the new 700, while a run of 300 stays below.
    highscore = std::max(highscore, score);
    scoreBeforeFail = score;
    score = 0;
    Save();
}

// Relies on a preceding fail in the same level, because scoreBeforeFail is 0 otherwise.
void ScoreManager::OnRevive() {
    if (IsChallengeActive()) return;
    score = scoreBeforeFail;
    scoreBeforeFail = 0;
    Save();
}

void ScoreManager::Serialize(SaveArchive& archive) {
    // A running score can have been pushed below zero by negative awards; the best one cannot.
    archive.Int("score", score, {.fallback = 0, .initial = 0});
    archive.Int("highscore", highscore, {.fallback = 0, .initial = 0, .min = 0});
}

void RegisterScoreManagerTypes() {
    Engine::Reflect::Component<ScoreManager>("ScoreManager");
}
