/*
 * Checks advert ids before they are used as file names and registers the stored fields of
 * MarqueeAdData for reflection.
 */
#include "framework/marquee/marquee_ad_data.h"

#include "engine/assets/reflection.h"

bool IsPlainAdFileName(std::string_view adId) {
    if (adId.empty() || adId.size() > MAX_AD_ID_LENGTH || adId.front() == '.') return false;
    if (adId.find("..") != std::string_view::npos) return false;
    for (const char c : adId) {
        // Without the cast, bytes of UTF-8 letters could be negative and fail the test below 0x20;
        // as unsigned they are 0x80 or more and pass.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

void RegisterMarqueeAdDataTypes() {
    Engine::Reflect::Struct<MarqueeAdData>("MarqueeAdData")
        .Field("gameName", &MarqueeAdData::gameName)
        .Field("gameId", &MarqueeAdData::gameId)
        .Field("gameStoreSuffix", &MarqueeAdData::gameStoreSuffix)
        .Field("adId", &MarqueeAdData::adId)
        .Field("probability", &MarqueeAdData::probability)
        .Field("clicked", &MarqueeAdData::clicked)
        .Field("showCount", &MarqueeAdData::showCount);
}
