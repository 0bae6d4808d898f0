// The designer data readers, with each type's checks, over any JSON text: the first byte picks
// the asset type, the rest is its file.
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/asset_folder.h"
#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"
#include "framework/common_ui/common_ui_config.h"
#include "framework/core/config/app_config.h"
#include "framework/core/sound/sfx_config.h"
#include "framework/marquee/marquee_config.h"
#include "framework/progression/progression_config.h"
#include "fuzz/support/fuzz_input.h"

namespace {

template <class T>
void Read(const Engine::Json& json) {
    T value{};
    Engine::ReadContext ctx("Config/Fuzz.json");
    ctx.loadTemplate = [](std::string_view path, Engine::ReadContext&) {
        return Engine::Resources::Load(path);
    };
    ctx.Guard([&] { return Engine::ReadStruct(json, value, ctx); });
}

// One line per designer data type; the seed files start with the type's index as a byte.
constexpr std::pair<const char*, void (*)(const Engine::Json&)> kAssets[] = {
    {"AppConfig", Read<AppConfig>},
    {"ProgressionConfig", Read<ProgressionConfig>},
    {"CommonUiConfig", Read<CommonUiConfig>},
    {"SfxConfig", Read<SfxConfig>},
    {"SfxManagerConfig", Read<SfxManagerConfig>},
    {"MarqueeConfig", Read<MarqueeConfig>},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::RegisterTypes();
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& asset = kAssets[data[0] % std::size(kAssets)];
    auto json = Engine::AssetFolder::ParseJson(Fuzz::Text(data + 1, size - 1), "Config/Fuzz.json");
    if (json) asset.second(*json);
    return 0;
}
