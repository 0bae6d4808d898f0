/*
 * Chooses the level for each scene start and moves the player on when it ends. Init must come
 * first, as it takes the config and the saved numbers. Each PreInit then picks a challenge, a
 * bonus level or the next common level, in that order of priority, maps the number onto an
 * authored level and announces it with LoadLevel. The flags set there tell the win and fail
 * handlers which kind of level was played. Level numbers and best progress are saved; the counters
 * that bring on a bonus level start over with each Init.
 */
#include "framework/progression/level_manager.h"

#include <algorithm>
#include <functional>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/console/debug_console.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/message_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/utils/d_random.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/progression.h"

namespace {

// Fixes the order in which levels are replayed; another value would change it for players already
// past the last authored level.
constexpr int32_t SHUFFLE_SEED = 1997;

bool IsChallengeActive() {
    return ChallengesManager::instance && ChallengesManager::instance->IsAnyChallengeActive();
}

}  // namespace

void LevelManager::Awake() {
    Singleton::SetInstance(this, instance);
}

void LevelManager::RegisterListeners() {
    EventManager::AddListener<Events::Core::PreInit>(this, [this] { OnPreInit(); });
    EventManager::AddListener<Events::Progression::Win>(this, [this] { OnWin(); });
    EventManager::AddListener<Events::Progression::Fail>(
        this, [this](const Events::Progression::Fail& e) { OnFail(e); });
}

void LevelManager::Init() {
    if (Progression::instance && Progression::instance->config) {
        config = Progression::instance->config;
    } else {
        Engine::Log::Error(
            "LevelManager: no Progression with a ProgressionConfig; no levels are authored");
    }
    levels.clear();
    const auto& unique = config->UniqueLevels();
    // Level numbers start at 1, so level i is described by entry i - 1.
    for (int32_t i = 1; i <= config->CommonLevelCount(); ++i)
        levels.push_back({std::find(unique.begin(), unique.end(), i) != unique.end()});
    DrawLevelsPerBonus();
    commonLevelsPlayedInSequence = 0;
    // No common or bonus number is below 1, so the first OnPreInit sees a change and works out the
    // level to load.
    loadedLevelNumber = -1;
    loadedRetargetedLevelNumber = -1;
    hasFailedLastLevel = false;
    // Far enough below zero that the "one pass later" test in OnPreInit cannot match while no real
    // value is set.
    chestRoomLastCloseInitCount = -1000;
    initCount = 0;

    RegisterCommands();
    Load();
    MessageManager::Listen("CommonLevel", [this] { return GetCommonLevelNumber(); });
    MessageManager::Listen("IsBonusLevel", [this] { return IsBonusLevel(); });
}

// Drawn at Init and again after each bonus level won, so the distance between bonus levels varies.
// It is not saved.
void LevelManager::DrawLevelsPerBonus() {
    currentLevelPerBonusCount =
        Utils::DRandom::Range(config->MinLevelsPerBonus(), config->MaxLevelsPerBonus() + 1);
}

void LevelManager::RegisterCommands() {
    using DInternal::DebugConsole;
    // The commands outlive this manager (the registry is static), so they reach it by handle.
    const Engine::Ref<LevelManager> self(this);
    // Builds one handler per level type; the type is captured by value because the handler
    // outlives this call.
    auto overrideLevel = [self](LevelType type) {
        return std::function<void(int32_t)>([self, type](int32_t level) {
            if (self) self->_OverrideLevel(type, level);
        });
    };
    DebugConsole::AddCommand("level", "Loads the desired level", overrideLevel(LevelType::COMMON),
                             "progression");
    DebugConsole::AddCommand("bonus", "Loads the desired bonus level",
                             overrideLevel(LevelType::BONUS), "progression");
    DebugConsole::AddCommand("challenge", "Loads the desired challenge level",
                             overrideLevel(LevelType::CHALLENGE), "progression");
    DebugConsole::AddCommand("win", "Wins the current level", std::function<void()>([] {
                                 EventManager::Call<Events::Progression::SkipLevel>();
                             }),
                             "progression");
    DebugConsole::AddCommand("fail", "Fails the current level", std::function<void()>([] {
                                 EventManager::Call(Events::Progression::Fail(0, true));
                             }),
                             "progression");
    DebugConsole::AddCommand("restart", "Restarts the current level", std::function<void()>([] {
                                 EventManager::Call<Events::Progression::Restart>();
                             }),
                             "progression");
}

// The lower limit of 1 matters beyond the file: RetargetLevelNumber turns number - 1 into a vector
// index.
void LevelManager::Serialize(SaveArchive& archive) {
    archive.Int("commonLevelNumber", commonLevelNumber,
                {.fallback = 1, .initial = 1, .min = 1, .max = MAX_LEVEL_NUMBER});
    archive.Int("currentLevelMaxProgressPercent", currentLevelMaxProgressPercent,
                {.fallback = 1, .initial = 0, .min = 0, .max = 100});
    archive.Int("bonusLevelNumber", bonusLevelNumber,
                {.fallback = 1, .initial = 1, .min = 1, .max = MAX_LEVEL_NUMBER});
}

void LevelManager::OnPreInit() {
    ++initCount;
    // A bonus level is due after enough common wins, but not straight after a fail, nor in the
    // pass that follows the recorded chest room one. With a count of 4, the pass after the fourth
    // win switches it on; if the recorded pass is 7, pass 8 is skipped and pass 9 may do so.
    if (config->BonusLevelCount() > 0 && !hasFailedLastLevel &&
        commonLevelsPlayedInSequence >= currentLevelPerBonusCount &&
        initCount != chestRoomLastCloseInitCount + 1) {
        bonusActivated = true;
        commonLevelsPlayedInSequence = 0;
    }
    // A challenge goes before a bonus level but leaves bonusActivated as it is, so a bonus level
    // that was due is played afterwards.
    isChallengeActivated = IsChallengeActive();
    wasBonusLevel = bonusActivated;

    LevelType type = LevelType::COMMON;
    int32_t number = commonLevelNumber;
    if (isChallengeActivated) {
        type = LevelType::CHALLENGE;
        number = ChallengesManager::instance->GetActiveChallengeNumber();
    } else if (bonusActivated) {
        type = LevelType::BONUS;
        number = bonusLevelNumber;
    }
    // A restart of the same level keeps the earlier result; the mapping is worked out only when
    // type or number changes. LoadLevel still goes out on every pass.
    if (type != loadedLevelType || number != loadedLevelNumber) {
        loadedLevelType = type;
        loadedLevelNumber = number;
        loadedRetargetedLevelNumber = RetargetLevelNumber(type, number);
    }
    EventManager::Call(Events::Progression::LoadLevel(type, loadedRetargetedLevelNumber));
}

// Numbers grow without regard to how many levels are authored; this maps them onto those that
// exist. The saved number itself is not changed.
int32_t LevelManager::RetargetLevelNumber(LevelType type, int32_t number) {
    switch (type) {
        case LevelType::COMMON: {
            if (number <= config->CommonLevelCount()) return number;
            const auto& shuffled = GetShuffledLevelNumbers();
            // Every level unique: nothing to replay, so the last authored level is played again.
            if (shuffled.empty()) return config->CommonLevelCount();
            const auto size = static_cast<int32_t>(shuffled.size());
            // With 10 authored levels, all repeatable, number 11 takes entry 0, number 12 entry 1,
            // and number 21 entry 0 again.
            return shuffled[static_cast<size_t>((number - 1) % size)];
        }
        case LevelType::BONUS: {
            const int32_t count = config->BonusLevelCount();
            // Without authored bonus levels (console only) the number is played as it is.
            if (count <= 0 || number < 1) return number;
            // Wraps while still counting from 1: with 3 bonus levels, number 3 stays 3 and number
            // 4 becomes 1.
            return (number - 1) % count + 1;
        }
        case LevelType::CHALLENGE:
            return number;
    }
    return number;
}

const std::vector<int32_t>& LevelManager::GetShuffledLevelNumbers() {
    // Built on first use and then kept, so Init must have filled levels before the first call.
    // Later calls return the same list, which keeps the replay order stable.
    if (shuffledLevelNumbers) return *shuffledLevelNumbers;
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= static_cast<int32_t>(levels.size()); ++i)
        if (!levels[static_cast<size_t>(i - 1)].isUnique) numbers.push_back(i);
    shuffledLevelNumbers = ShuffleLevelNumbers(std::move(numbers), config->CommonLevelCount());
    return *shuffledLevelNumbers;
}

std::vector<int32_t> LevelManager::ShuffleLevelNumbers(std::vector<int32_t> numbers,
                                                       int32_t commonLevelCount) {
    // Replaying must not start with the level just won, the last authored one; each pass
    // reshuffles the previous result with the next lower seed, so the order is fixed everywhere.
    // A single repeatable level cannot move, so it is taken as it is.
    for (int32_t seed = SHUFFLE_SEED;; --seed) {
        // Works on the list in place: should seed 1997 put the last authored level first, that
        // result is shuffled again with 1996, and so on.
        Utils::DRandom::Shuffle(numbers, seed);
        // With one entry or none, or at most two authored levels, the first pass is accepted
        // whatever comes out, so the loop does not hang on an order that small lists can hardly
        // avoid.
        if (numbers.size() <= 1 || numbers.front() != commonLevelCount || commonLevelCount <= 2)
            break;
    }
    return numbers;
}

int32_t LevelManager::GetRepeatableCommonLevelCount() const {
    // Subtracts the length of the unique list, so this holds as long as that list names each
    // authored level at most once.
    return config->CommonLevelCount() - static_cast<int32_t>(config->UniqueLevels().size());
}

// 0 during the authored levels, then 1 for the first replay and so on. With 10 levels, all
// repeatable, numbers 11 to 20 give 1 and 21 gives 2.
int32_t LevelManager::GetPlaythroughIndex() {
    const int32_t count = config->CommonLevelCount();
    if (commonLevelNumber <= count) return 0;
    const int32_t length =
        std::max<int32_t>(1, static_cast<int32_t>(GetShuffledLevelNumbers().size()));
    return (commonLevelNumber - count - 1) / length + 1;
}

// Checks the flags in the same order as OnPreInit, so the win is credited to the level that was
// really played. A challenge moves neither the common nor the bonus number.
void LevelManager::OnWin() {
    if (isChallengeActivated) {
        isChallengeActivated = false;
    } else if (bonusActivated) {
        bonusActivated = false;
        commonLevelsPlayedInSequence = 0;
        bonusLevelNumber = std::min(bonusLevelNumber + 1, MAX_LEVEL_NUMBER);
        DrawLevelsPerBonus();
    } else {
        // The best progress belongs to the level just won, so the next one starts from 0.
        currentLevelMaxProgressPercent = 0;
        commonLevelNumber = std::min(commonLevelNumber + 1, MAX_LEVEL_NUMBER);
        commonLevelsPlayedInSequence = std::min(commonLevelsPlayedInSequence + 1, MAX_LEVEL_NUMBER);
    }
    Save();
    hasFailedLastLevel = false;
}

void LevelManager::OnFail(const Events::Progression::Fail& e) {
    // Keeps the best try: 60 percent followed by 40 stays 60, and a report of 150 counts as 100. A
    // failed bonus level leaves this alone, and since bonusActivated stays set, it is played
    // again.
    if (!bonusActivated)
        currentLevelMaxProgressPercent =
            std::max(currentLevelMaxProgressPercent, std::clamp(e.progressPercent, 0, 100));
    Save();
    // Holds back a new bonus level in OnPreInit until the next win.
    hasFailedLastLevel = true;
}

void LevelManager::_OverrideLevel(LevelType type, int32_t level) {
    // Not while a scene transition runs. Restarts go through Restart, which the game's
    // GameManager turns into the in-place restart.
    if (SceneTransitionManager::instance &&
        SceneTransitionManager::instance->GetSceneLoadProgress() < 1)
        return;
    // Challenges are left out of this check because their value goes on to StartChallenge as an
    // index, not as a level number.
    if (type != LevelType::CHALLENGE && (level < 1 || level > MAX_LEVEL_NUMBER)) {
        Engine::Log::Warning("LevelManager: there is no level {}", level);
        return;
    }
    switch (type) {
        case LevelType::COMMON:
            // Number and flag must be set before Restart goes out, since the scene start that
            // follows reads them in OnPreInit. Nothing is saved here; the number is written with
            // the next win or fail.
            commonLevelNumber = level;
            bonusActivated = false;
            EventManager::Call<Events::Progression::Restart>();
            break;
        case LevelType::BONUS:
            bonusLevelNumber = level;
            bonusActivated = true;
            EventManager::Call<Events::Progression::Restart>();
            break;
        case LevelType::CHALLENGE:
            // Drops a bonus level that was due, so it does not follow the challenge. No Restart is
            // raised in this branch, as StartChallenge restarts the scene itself.
            bonusActivated = false;
            if (ChallengesManager::instance) {
                ChallengesManager::instance->StartChallenge(level);
            } else {
                Engine::Log::Error("LevelManager: no ChallengesManager to start challenge {}",
                                   level);
            }
            break;
    }
}

void RegisterLevelManagerTypes() {
    Engine::Reflect::Component<LevelManager>("LevelManager");
}
