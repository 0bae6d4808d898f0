/*
 * Connects the progression data to the reflection system and publishes the scene's Progression
 * component. A scene gives only a path; the custom reader turns it into a shared, read-only
 * config, and other code reaches that through the singleton. The check registered with the struct
 * rejects inconsistent numbers, so code using a checked config can rely on its ranges.
 */
#include "framework/progression/progression.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"
#include "framework/core/singleton/singleton.h"

namespace {

// "config": "Config/ProgressionConfig" names the data asset to read.
bool ReadConfigAsset(std::shared_ptr<const ProgressionConfig>& out, const Engine::Json& j,
                     Engine::ReadContext& ctx) {
    // Fills a fresh object and hands it over only on success, so a failed read leaves the previous
    // config in place.
    std::string path;
    if (!Engine::ReadValue(path, j, ctx)) return false;
    auto config = std::make_shared<ProgressionConfig>();
    if (!Engine::Resources::LoadData(path, *config))
        return ctx.Fail("the ProgressionConfig asset \"" + path + "\" could not be read");
    out = std::move(config);
    return true;
}

// The level counts keep the per-level tables small, every unique level is an authored one,
// and the wins before a bonus level can be drawn; with bonus levels on, at least one common
// win comes between them (0 would offer bonus levels for ever).
bool CheckProgressionConfig(const ProgressionConfig& c, Engine::ReadContext& ctx) {
    using Engine::CheckRange;
    constexpr int32_t maxLevels = ProgressionConfig::MAX_LEVEL_COUNT;
    // Has to come before the table below, whose size is taken from commonLevelCount: a negative
    // count cast to size_t would ask for a huge allocation.
    if (!CheckRange(ctx, "commonLevelCount", c.commonLevelCount, 1, maxLevels) ||
        !CheckRange(ctx, "bonusLevelCount", c.bonusLevelCount, 0, maxLevels))
        return false;
    // One extra slot lets the 1-based level numbers index directly: 3 levels give slots 0 to 3,
    // with slot 0 unused.
    std::vector<bool> listed(static_cast<size_t>(c.commonLevelCount) + 1);
    for (size_t i = 0; i < c.uniqueLevels.size(); ++i) {
        const std::string field = "uniqueLevels[" + std::to_string(i) + "]";
        const int32_t level = c.uniqueLevels[i];
        // The range test also guards the index into the table on the next step.
        if (!CheckRange(ctx, field, level, 1, c.commonLevelCount)) return false;
        if (listed[static_cast<size_t>(level)])
            return ctx.FailField(field, "level " + std::to_string(level) + " is listed twice");
        listed[static_cast<size_t>(level)] = true;
    }
    const int32_t fewest = c.bonusLevelCount > 0 ? 1 : 0;
    // The minimum is checked first because it is the lower bound of the maximum: a minimum of 5
    // rejects a maximum of 4, while equal values are allowed and fix the number of wins.
    return CheckRange(ctx, "minLevelsPerBonus", c.minLevelsPerBonus, fewest,
                      ProgressionConfig::MAX_LEVELS_PER_BONUS) &&
           CheckRange(ctx, "maxLevelsPerBonus", c.maxLevelsPerBonus, c.minLevelsPerBonus,
                      ProgressionConfig::MAX_LEVELS_PER_BONUS);
}

}  // namespace

void Progression::Start() {
    Singleton::SetInstance(this, instance);
}

// The quoted names are the ones used in the data files, so renaming one means changing the assets
// too.
void RegisterProgressionTypes() {
    Engine::Reflect::Struct<ProgressionConfig>("ProgressionConfig")
        .Field("commonLevelCount", &ProgressionConfig::commonLevelCount)
        .Field("bonusLevelCount", &ProgressionConfig::bonusLevelCount)
        .Field("uniqueLevels", &ProgressionConfig::uniqueLevels)
        .Field("minLevelsPerBonus", &ProgressionConfig::minLevelsPerBonus)
        .Field("maxLevelsPerBonus", &ProgressionConfig::maxLevelsPerBonus)
        .Field("rateOfferLevel", &ProgressionConfig::rateOfferLevel)
        .Check(CheckProgressionConfig);
    Engine::Reflect::Component<Progression>("Progression")
        .Field("config", &Progression::config, ReadConfigAsset);
}
