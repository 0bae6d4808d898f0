#pragma once
// The catalogue document the cross-promotion endpoint answers with: a JSON object whose
// members are all optional ("str" store prefix, "dl" download prefix, "ads" the adverts in
// order, each with "adId", "prob", "gName", "gId" and "strSuff"). It comes from the network,
// so anything of the wrong shape is left out and each dropped advert is named in `rejected`.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/marquee/marquee_ad_data.h"

struct MarqueeCatalogue {
    static constexpr size_t MAX_BODY_BYTES = 1024 * 1024;
    static constexpr size_t MAX_AD_COUNT = 256;

    std::optional<std::string> storePath;
    std::optional<std::string> downloadPath;
    // New adverts start with probability 1, not clicked and never shown.
    std::optional<std::vector<MarqueeAdData>> ads;
    std::vector<std::string> rejected;

    // Nothing, with the reason in `error`, when the body is not a JSON object.
    static std::optional<MarqueeCatalogue> Parse(std::string_view body, std::string& error);
};
