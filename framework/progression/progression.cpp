#include "framework/progression/progression.h"

#include <string>

#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"
#include "framework/core/singleton/singleton.h"

namespace {

// "config": "Config/ProgressionConfig" names the data asset to read.
bool ReadConfigAsset(std::shared_ptr<const ProgressionConfig>& out, const Engine::Json& j,
                     Engine::ReadContext& ctx) {
    std::string path;
    if (!Engine::ReadValue(path, j, ctx)) return false;
    auto config = std::make_shared<ProgressionConfig>();
    if (!Engine::Resources::LoadData(path, *config))
        return ctx.Fail("the ProgressionConfig asset \"" + path + "\" could not be read");
    out = std::move(config);
    return true;
}

}  // namespace

void Progression::Start() {
    Singleton::SetInstance(this, instance);
}

void RegisterProgressionTypes() {
    Engine::Reflect::Struct<ProgressionConfig>("ProgressionConfig")
        .Field("commonLevelCount", &ProgressionConfig::commonLevelCount)
        .Field("bonusLevelCount", &ProgressionConfig::bonusLevelCount)
        .Field("uniqueLevels", &ProgressionConfig::uniqueLevels)
        .Field("minLevelsPerBonus", &ProgressionConfig::minLevelsPerBonus)
        .Field("maxLevelsPerBonus", &ProgressionConfig::maxLevelsPerBonus)
        .Field("rateOfferLevel", &ProgressionConfig::rateOfferLevel);
    Engine::Reflect::Component<Progression>("Progression")
        .Field("config", &Progression::config, ReadConfigAsset);
}
