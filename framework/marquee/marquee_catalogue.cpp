/*
 * Turns a downloaded body into a MarqueeCatalogue without letting one bad part spoil the rest.
 * Parse checks size and JSON shape first, and only those two checks fail the whole call. After
 * that, ParseAdvert judges each entry alone: it returns an advert, or fills `why`, which Parse
 * moves into `rejected`. Kept adverts stay in document order.
 */
#include "framework/marquee/marquee_catalogue.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

void TakeString(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    // A missing or non-string member leaves `out` as it was, so the caller's default survives.
    if (it != object.end() && it->is_string()) out = it->get<std::string>();
}

// "prob" is a number or a digit string; either way its text must be a 32-bit integer.
std::optional<int32_t> ParseProbability(const Json& value) {
    if (value.is_number_integer()) {
        // The library counts unsigned values as integers too, so they are split off here:
        // 3000000000 is compared as uint64_t and refused, not wrapped to a negative number.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return {};
            return static_cast<int32_t>(u);
        }
        const auto i = value.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return {};
        return static_cast<int32_t>(i);
    }
    if (!value.is_string()) return {};
    const std::string& text = value.get_ref<const std::string&>();
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be consumed: "12" gives 12, while "12x" stops early and "" has no
    // digits, so both give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    return n;
}

std::optional<MarqueeAdData> ParseAdvert(const Json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "an advert that is not an object";
        return {};
    }
    MarqueeAdData ad;
    TakeString(entry, "adId", ad.adId);
    if (!IsPlainAdFileName(ad.adId)) {
        why = "an advert whose adId is not a plain file name: \"" + ad.adId.substr(0, 160) + "\"";
        return {};
    }
    // An unusable "prob" does not cost the advert its place; it keeps the default probability.
    if (const auto it = entry.find("prob"); it != entry.end())
        ad.probability = ParseProbability(*it).value_or(ad.probability);
    TakeString(entry, "gName", ad.gameName);
    TakeString(entry, "gId", ad.gameId);
    TakeString(entry, "strSuff", ad.gameStoreSuffix);
    return ad;
}

}  // namespace

std::optional<MarqueeCatalogue> MarqueeCatalogue::Parse(std::string_view body, std::string& error) {
    if (body.size() > MAX_BODY_BYTES) {
        error = "the catalogue is larger than 1 MiB";
        return {};
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which is not an
    // object and so is caught by the next check.
    const Json document = Json::parse(body, nullptr, false);
    if (!document.is_object()) {
        error = document.is_discarded() ? "the catalogue is not JSON"
                                        : "the catalogue is not a JSON object";
        return {};
    }
    MarqueeCatalogue catalogue;
    if (const auto it = document.find("str"); it != document.end() && it->is_string())
        catalogue.storePath = it->get<std::string>();
    if (const auto it = document.find("dl"); it != document.end() && it->is_string())
        catalogue.downloadPath = it->get<std::string>();
    const auto ads = document.find("ads");
    // Without an "ads" array, `ads` stays unset, which callers can tell apart from an empty array,
    // where it is set but holds nothing.
    if (ads == document.end()) return catalogue;
    if (!ads->is_array()) {
        catalogue.rejected.push_back("\"ads\" is not an array");
        return catalogue;
    }
    auto& list = catalogue.ads.emplace();
    for (const Json& entry : *ads) {
        // Only accepted adverts count towards the limit, so rejected entries before this point use
        // up no room.
        if (list.size() == MAX_AD_COUNT) {
            catalogue.rejected.push_back("adverts past the first 256");
            break;
        }
        std::string why;
        if (auto ad = ParseAdvert(entry, why))
            list.push_back(std::move(*ad));
        else
            catalogue.rejected.push_back(std::move(why));
    }
    return catalogue;
}
