/*
 * Builds the level id for analytics from two singletons, the level manager and the challenges
 * manager, read afresh at each call. Either may be absent: without both the id is Level_0000.
 */
#include "game/analytics/analytics_extensions.h"

#include <fmt/format.h>

#include "engine/assets/reflection.h"
#include "framework/progression/challenges_manager.h"
#include "framework/progression/level_manager.h"

std::string AnalyticsExtensions::GetCurrentLevelId() {
    return GetLevelId(GetCurrentLevelType(), GetCurrentLevelNum());
}

// The bonus check comes first, so a bonus level run while a challenge is active counts as "Bonus".
std::string AnalyticsExtensions::GetCurrentLevelType() {
    if (LevelManager::instance && LevelManager::instance->IsBonusLevel()) return "Bonus";
    if (ChallengesManager::instance && ChallengesManager::instance->IsAnyChallengeActive())
        return "Challenge";
    return "Level";
}

int32_t AnalyticsExtensions::GetCurrentLevelNum() {
    return LevelManager::instance ? LevelManager::instance->GetCommonLevelNumber() : 0;
}

std::string AnalyticsExtensions::GetLevelId(std::string_view levelType, int32_t levelNum) {
    // The cap keeps the set of ids finite: 9999 gives Level_9999, 10000 gives Level_9999+.
    if (levelNum > MAX_LEVEL_NUM) return fmt::format("{}_{}+", levelType, MAX_LEVEL_NUM);
    return fmt::format("{}_{:04}", levelType, levelNum);
}

void RegisterAnalyticsExtensionsTypes() {
    Engine::Reflect::Component<AnalyticsExtensions>("AnalyticsExtensions")
        .Base<AnalyticsExtensionsBase>();
}
