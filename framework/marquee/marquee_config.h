#pragma once
// The designer data asset of cross-promotion: the switches, the default store and download
// addresses, the catalogue addresses and the default catalogue, whose videos ship in the
// asset folder under "Marquee/". Read from assets/Config/MarqueeConfig.json.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/marquee/marquee_ad_data.h"

struct MarqueeConfig {
    bool enable = true;
    bool online = true;
    // Store pages are this prefix followed by an advert's store id (https only).
    std::string defaultStorePath;
    // Videos are fetched from this prefix followed by their advert id (https only).
    std::string defaultDownloadPath;
    std::vector<MarqueeAdData> defaultAdData;

    // Where the catalogue is asked for ("/configs" is added): one address for the builds of
    // CAFE_BAZAAR and MYKET, one for every other store. Empty: no catalogue is asked for.
    std::string catalogueEndpoint;
    std::string localStoresCatalogueEndpoint;
    // Who is asking: this game's own application id and version.
    std::string applicationId;
    std::string applicationVersion;
    // Limits on what the network may send.
    double requestTimeoutSeconds = 30.0;
    double stallSeconds = 15.0;
    int32_t maxVideoBytes = 20 * 1024 * 1024;
};
