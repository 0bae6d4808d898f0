#include "framework/core/config/app.h"

#include "engine/assets/reflection.h"
#include "engine/platform/platform.h"
#include "framework/core/config/data_asset_field.h"

namespace {

bool ReadCurve(Engine::AnimationCurve& out, const Engine::Json& j, Engine::ReadContext& ctx) {
    std::vector<Engine::Keyframe> keys;
    if (!Engine::ReadValue(keys, j, ctx)) return false;
    out.SetKeys(std::move(keys));
    return true;
}

}  // namespace

void App::Awake() {
    currentConfig = config;
    Engine::Platform::uriOpener().SetAllowedSchemes(Current().AllowedUriSchemes());
}

const AppConfig& App::Current() {
    static const AppConfig fresh;
    return currentConfig ? *currentConfig : fresh;
}

void RegisterAppTypes() {
    Engine::Reflect::Enum<Store>("Store", {{"UNDEFINED", Store::UNDEFINED},
                                           {"APP_STORE", Store::APP_STORE},
                                           {"GOOGLE_PLAY", Store::GOOGLE_PLAY},
                                           {"CAFE_BAZAAR", Store::CAFE_BAZAAR},
                                           {"MYKET", Store::MYKET}});
    Engine::Reflect::Struct<Engine::Keyframe>("Keyframe")
        .Field("time", &Engine::Keyframe::time)
        .Field("value", &Engine::Keyframe::value)
        .Field("inTangent", &Engine::Keyframe::inTangent)
        .Field("outTangent", &Engine::Keyframe::outTangent);
    Engine::Reflect::Struct<ShaderVariantCollection>("ShaderVariantCollection")
        .Field("name", &ShaderVariantCollection::name)
        .Field("shaders", &ShaderVariantCollection::shaders);
    Engine::Reflect::Struct<AppConfig>("AppConfig")
        .Field("targetStore", &AppConfig::targetStore)
        .Field("iOSAppId", &AppConfig::iOSAppId)
        .Field("ads", &AppConfig::ads)
        .Field("bannerAds", &AppConfig::bannerAds)
        .Field("crossPromotion", &AppConfig::crossPromotion)
        .Field("crossPromotionLevelIncrement", &AppConfig::crossPromotionLevelIncrement)
        .Field("requireInternetConnection", &AppConfig::requireInternetConnection)
        .Field("transitionColor", &AppConfig::transitionColor)
        .Field("signatureColor", &AppConfig::signatureColor)
        .Field("elasticEase", &AppConfig::elasticEase, ReadCurve)
        .Field("instagramId", &AppConfig::instagramId)
        .Field("instagramWebProfileAddress", &AppConfig::instagramWebProfileAddress)
        .Field("allowedUriSchemes", &AppConfig::allowedUriSchemes)
        .Field("additionalShaderVariantCollections", &AppConfig::additionalShaderVariantCollections)
        .Field("recordMode", &AppConfig::recordMode)
        .Field("debugDraw", &AppConfig::debugDraw);
    Engine::Reflect::Component<App>("App").Field("config", &App::config, ReadDataAsset<AppConfig>);
}
