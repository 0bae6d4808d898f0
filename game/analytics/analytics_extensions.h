#pragma once
// Names the racing game's levels in analytics reports: "Bonus" while a bonus level runs, else
// "Challenge" while a challenge is active, else "Level"; then "_" and the common level number
// with at least four digits (Level_0007), or "_9999+" from 10000 on.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/analytics/analytics_extensions_base.h"

class AnalyticsExtensions final : public AnalyticsExtensionsBase {
  public:
    static constexpr int32_t MAX_LEVEL_NUM = 9999;

    std::string GetCurrentLevelId() override;

    static std::string GetCurrentLevelType();
    static int32_t GetCurrentLevelNum();
    static std::string GetLevelId(std::string_view levelType, int32_t levelNum);
};
