/*
 * Checks the build's configuration, publishes it per world and answers for it. The registration at
 * the end ties AppConfig's JSON fields to the struct and attaches CheckAppConfig to it.
 * App::Awake() stores the loaded asset in the world's state and then passes its URI schemes to the
 * platform. The getters for configuration fields go through Current(), which falls back to a
 * default AppConfig while there is no world or nothing is published.
 */
#include "framework/core/config/app.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/reflection.h"
#include "engine/platform/platform.h"
#include "framework/core/config/data_asset_field.h"
#include "framework/core/singleton/world_state.h"
#include "framework/core/utils/os.h"

namespace {

// Held through Singleton::WorldState, so the configuration belongs to a world and not to the
// process. The shared pointer keeps the asset alive while it is published.
struct Published {
    std::shared_ptr<const AppConfig> config;
};

// The asset gives a curve as a plain list of keyframes, so they are read into a vector first and
// then handed to SetKeys. A failed read returns before that and leaves the curve as it was.
bool ReadCurve(Engine::AnimationCurve& out, const Engine::Json& j, Engine::ReadContext& ctx) {
    std::vector<Engine::Keyframe> keys;
    if (!Engine::ReadValue(keys, j, ctx)) return false;
    out.SetKeys(std::move(keys));
    return true;
}

// True for an empty string, because all_of holds over nothing; CheckAppConfig relies on this to
// accept a build without an App Store id.
bool IsDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsHttpsAddress(std::string_view web) {
    return web.starts_with("https://") && web.size() <= 200 &&
           std::all_of(web.begin(), web.end(), [](char ch) {
               // Leaves printable ASCII without space, quotes or backslash. Bytes above 0x7F fail
               // either way: as negative values where char is signed, and at the upper bound where
               // it is not.
               return ch > ' ' && ch < 0x7F && ch != '"' && ch != '\'' && ch != '\\';
           });
}

// The App Store id and the account name are pasted into links the game opens, and the web
// profile address prefixes one: each must stay what it says, so no character may add a path,
// a query or another scheme to those links.
bool CheckAppConfig(const AppConfig& c, Engine::ReadContext& ctx) {
    if (c.iOSAppId.size() > 20 || !IsDigits(c.iOSAppId))
        return ctx.FailField("iOSAppId", "expected the numeric App Store id, or nothing");
    const bool accountOk =
        c.instagramId.size() <= 30 &&
        std::all_of(c.instagramId.begin(), c.instagramId.end(), [](char ch) {
            // std::isalnum is undefined for negative values other than EOF, so the character is
            // cast to unsigned char first. An empty account name passes.
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '_';
        });
    if (!accountOk)
        return ctx.FailField("instagramId",
                             "expected an account name of letters, digits, '.' and '_'");
    if (!IsHttpsAddress(c.instagramWebProfileAddress))
        return ctx.FailField("instagramWebProfileAddress",
                             "expected an https:// address without spaces");
    // Each address travels with its field name, so that a failure points the designer at the field
    // to correct.
    const std::pair<const char*, const std::string*> webAddresses[] = {
        {"googlePlayWebAddress", &c.googlePlayWebAddress},
        {"appStoreWebAddress", &c.appStoreWebAddress},
        {"cafeBazaarWebAddress", &c.cafeBazaarWebAddress},
        {"myketWebAddress", &c.myketWebAddress}};
    for (const auto& [field, address] : webAddresses)
        if (!IsHttpsAddress(*address))
            return ctx.FailField(field, "expected an https:// address without spaces");
    if (!Utils::OS::IsValidPackageName(c.packageName))
        return ctx.FailField("packageName", "expected a package name such as com.maker.game");
    // The index goes into the message: a bad second entry is reported as installedPackages[1]. An
    // empty list passes.
    for (size_t i = 0; i < c.installedPackages.size(); ++i)
        if (!Utils::OS::IsValidPackageName(c.installedPackages[i]))
            return ctx.FailField("installedPackages[" + std::to_string(i) + "]",
                                 "expected a package name such as com.maker.game");
    // Unlike the account name, the product name may not be empty.
    const bool productOk = !c.productName.empty() && c.productName.size() <= 60 &&
                           std::all_of(c.productName.begin(), c.productName.end(), [](char ch) {
                               return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ';
                           });
    if (!productOk) return ctx.FailField("productName", "expected letters, digits and spaces");
    for (size_t i = 0; i < c.allowedUriSchemes.size(); ++i) {
        const std::string& scheme = c.allowedUriSchemes[i];
        // A lower-case letter, then lower-case letters, digits, '+', '-' or '.': "https" passes,
        // while "HTTPS" and "1app" fail. The empty test comes first, so scheme[0] is a real
        // character when it is looked at.
        const bool ok = !scheme.empty() && scheme.size() <= 32 &&
                        std::islower(static_cast<unsigned char>(scheme[0])) &&
                        std::all_of(scheme.begin(), scheme.end(), [](char ch) {
                            return std::islower(static_cast<unsigned char>(ch)) ||
                                   std::isdigit(static_cast<unsigned char>(ch)) || ch == '+' ||
                                   ch == '-' || ch == '.';
                        });
        if (!ok)
            return ctx.FailField("allowedUriSchemes[" + std::to_string(i) + "]",
                                 "expected a URI scheme such as \"https\"");
    }
    return true;
}

}  // namespace

void App::Awake() {
    // Must come before the next line: Current() would otherwise still answer with the earlier
    // configuration or the defaults, and the opener would get the wrong schemes. With a null
    // config the opener gets the default ones.
    SetCurrentConfig(config);
    Engine::Platform::uriOpener().SetAllowedSchemes(Current().AllowedUriSchemes());
}

std::shared_ptr<const AppConfig> App::CurrentConfig() {
    return Engine::World::CurrentOrNull() ? Singleton::WorldState<Published>().config : nullptr;
}

void App::SetCurrentConfig(std::shared_ptr<const AppConfig> published) {
    // Replaces what was published before; null puts Current() back on the defaults.
    Singleton::WorldState<Published>().config = std::move(published);
}

// The reference points into the published asset or into the static default. Publishing another
// configuration may free the former, so don't keep the reference, or one to a field, across
// SetCurrentConfig().
const AppConfig& App::Current() {
    static const AppConfig fresh;
    const AppConfig* published =
        Engine::World::CurrentOrNull() ? Singleton::WorldState<Published>().config.get() : nullptr;
    return published ? *published : fresh;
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
    // The curve is the one field here with a reader of its own, ReadCurve.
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
        .Field("productName", &AppConfig::productName)
        .Field("packageName", &AppConfig::packageName)
        .Field("googlePlayWebAddress", &AppConfig::googlePlayWebAddress)
        .Field("appStoreWebAddress", &AppConfig::appStoreWebAddress)
        .Field("cafeBazaarWebAddress", &AppConfig::cafeBazaarWebAddress)
        .Field("myketWebAddress", &AppConfig::myketWebAddress)
        .Field("installedPackages", &AppConfig::installedPackages)
        .Field("additionalShaderVariantCollections", &AppConfig::additionalShaderVariantCollections)
        .Field("recordMode", &AppConfig::recordMode)
        .Field("debugDraw", &AppConfig::debugDraw)
        .Check(CheckAppConfig);
    // ReadDataAsset turns the path written in the scene into a loaded AppConfig, so Awake() finds
    // a finished struct in config and not a path.
    Engine::Reflect::Component<App>("App").Field("config", &App::config, ReadDataAsset<AppConfig>);
}
