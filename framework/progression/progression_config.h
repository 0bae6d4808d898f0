#pragma once
// Designer data of level progression: how many common and bonus levels are authored, which
// common levels are played only once, and how often bonus levels come.
#include <cstdint>
#include <vector>

struct ProgressionConfig {
    // Bounds a file is checked against when read: well above any game's content, low enough
    // that the per-level tables stay small and no counter arithmetic can overflow.
    static constexpr int32_t MAX_LEVEL_COUNT = 10000;
    static constexpr int32_t MAX_LEVELS_PER_BONUS = 1000;

    int32_t commonLevelCount = 0;
    int32_t bonusLevelCount = 0;        // 0 turns bonus levels off
    std::vector<int32_t> uniqueLevels;  // 1-based numbers of common levels never replayed
    int32_t minLevelsPerBonus = 0;      // common wins in a row before a bonus level, at least
    int32_t maxLevelsPerBonus = 0;      // and at most
    int32_t rateOfferLevel = 4;         // first level at which the rating offer is tried

    int32_t CommonLevelCount() const { return commonLevelCount; }
    int32_t BonusLevelCount() const { return bonusLevelCount; }
    const std::vector<int32_t>& UniqueLevels() const { return uniqueLevels; }
    int32_t MinLevelsPerBonus() const { return minLevelsPerBonus; }
    int32_t MaxLevelsPerBonus() const { return maxLevelsPerBonus; }
    int32_t RateOfferLevel() const { return rateOfferLevel; }
};
