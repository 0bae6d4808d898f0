#pragma once
// One cross-promotion advert: the game it advertises, the video file that shows it, its weight
// and what the player did with it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct MarqueeAdData {
    std::string gameName;         // shown on the panel
    std::string gameId;           // the advertised game's application id
    std::string gameStoreSuffix;  // its id in the store, for the store page
    std::string adId;             // file name of the video
    int32_t probability = 1;      // relative weight
    bool clicked = false;
    int32_t showCount = 0;
    // Computed at load, never stored.
    bool installed = false;
    bool adFileExisted = false;
};

// Since an advert id arrives from the network and becomes a file name, only a plain name is
// accepted: no folder separators, no "..", no leading dot, nothing unprintable, and short.
constexpr size_t MAX_AD_ID_LENGTH = 128;
bool IsPlainAdFileName(std::string_view adId);
