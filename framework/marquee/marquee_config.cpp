/*
 * Describes MarqueeConfig to the engine's reflection and attaches the check that a config must
 * pass. CheckMarqueeConfig goes through addresses, default adverts, time limits and the video size
 * in that order, and stops at the first failure, so one bad asset reports one field at a time.
 * Failures go through the ReadContext, which is given the field name and what was expected.
 */
#include "framework/marquee/marquee_config.h"

#include "engine/assets/reflection.h"
#include "engine/platform/http_client.h"

namespace {

// Addresses are optional, but one that is set must be https.
bool CheckAddress(const std::string& address, const char* field, Engine::ReadContext& ctx) {
    if (address.empty() || Engine::IsHttpsUrl(address)) return true;
    return ctx.FailField(field, "expected an https:// address, or nothing");
}

bool CheckMarqueeConfig(const MarqueeConfig& c, Engine::ReadContext& ctx) {
    if (!CheckAddress(c.defaultStorePath, "defaultStorePath", ctx) ||
        !CheckAddress(c.defaultDownloadPath, "defaultDownloadPath", ctx) ||
        !CheckAddress(c.catalogueEndpoint, "catalogueEndpoint", ctx) ||
        !CheckAddress(c.localStoresCatalogueEndpoint, "localStoresCatalogueEndpoint", ctx))
        return false;
    // Default adverts meet the same file name rule as downloaded and saved ones. The quoted id is
    // cut to 160 characters to keep the message short.
    for (const MarqueeAdData& ad : c.defaultAdData)
        if (!IsPlainAdFileName(ad.adId))
            return ctx.FailField("defaultAdData", "the adId \"" + ad.adId.substr(0, 160) +
                                                      "\" is not a plain file name");
    if (c.requestTimeoutSeconds <= 0 || c.stallSeconds <= 0)
        return ctx.FailField("requestTimeoutSeconds", "expected positive seconds");
    // Zero is refused as well, so the limit cannot be used to mean "no limit".
    if (c.maxVideoBytes <= 0) return ctx.FailField("maxVideoBytes", "expected a positive size");
    return true;
}

}  // namespace

void RegisterMarqueeConfigTypes() {
    // The quoted names are the field names the data uses, so renaming one also means changing the
    // asset.
    Engine::Reflect::Struct<MarqueeConfig>("MarqueeConfig")
        .Field("enable", &MarqueeConfig::enable)
        .Field("online", &MarqueeConfig::online)
        .Field("defaultStorePath", &MarqueeConfig::defaultStorePath)
        .Field("defaultDownloadPath", &MarqueeConfig::defaultDownloadPath)
        .Field("defaultAdData", &MarqueeConfig::defaultAdData)
        .Field("catalogueEndpoint", &MarqueeConfig::catalogueEndpoint)
        .Field("localStoresCatalogueEndpoint", &MarqueeConfig::localStoresCatalogueEndpoint)
        .Field("applicationId", &MarqueeConfig::applicationId)
        .Field("applicationVersion", &MarqueeConfig::applicationVersion)
        .Field("requestTimeoutSeconds", &MarqueeConfig::requestTimeoutSeconds)
        .Field("stallSeconds", &MarqueeConfig::stallSeconds)
        .Field("maxVideoBytes", &MarqueeConfig::maxVideoBytes)
        .Check(CheckMarqueeConfig);
}
