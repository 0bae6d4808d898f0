#pragma once
// What "marquee.bin" keeps: the store and download prefixes, the entity tag of the last
// catalogue, whether one came from the server, and the catalogue with what the player did with
// each advert. Version 2; older files are ignored and replaced as on a first start.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/marquee/marquee_ad_data.h"

class GameSave;

struct MarqueeRecord {
    static constexpr int32_t MIN_VERSION = 2;
    // A longer list in a file is damage, not a catalogue.
    static constexpr int32_t MAX_AD_COUNT = 256;

    std::string storePath;
    std::string downloadPath;
    std::string eTag;
    bool hasReceivedConfigFromServer = false;
    std::vector<MarqueeAdData> ads;

    void Write(GameSave& save) const;
    // From a loaded save; nothing when its version is older than 2. Adverts whose id is not a
    // plain file name are dropped and named in `dropped`.
    static std::optional<MarqueeRecord> Read(GameSave& save, std::vector<std::string>& dropped);
};
