/*
 * Stores a MarqueeRecord as a plain sequence of values without names. Write and Read must
 * therefore handle the same fields in the same order, and a change to one needs the same change in
 * the other.
 */
#include "framework/marquee/marquee_record.h"

#include <algorithm>

#include "framework/core/save/game_save.h"

void MarqueeRecord::Write(GameSave& save) const {
    save.WriteString(storePath);
    save.WriteString(downloadPath);
    save.WriteString(eTag);
    save.WriteBool(hasReceivedConfigFromServer);
    save.WriteInt(static_cast<int32_t>(ads.size()));
    for (const MarqueeAdData& ad : ads) {
        save.WriteString(ad.adId);
        save.WriteInt(ad.probability);
        save.WriteString(ad.gameName);
        save.WriteString(ad.gameId);
        save.WriteString(ad.gameStoreSuffix);
        save.WriteBool(ad.clicked);
        save.WriteInt(ad.showCount);
    }
}

std::optional<MarqueeRecord> MarqueeRecord::Read(GameSave& save,
                                                 std::vector<std::string>& dropped) {
    // The version is tested before any value is read, since an older layout would not line up with
    // these reads.
    if (save.GetVersion() < MIN_VERSION) return {};
    MarqueeRecord record;
    record.storePath = save.ReadString();
    record.downloadPath = save.ReadString();
    record.eTag = save.ReadString();
    record.hasReceivedConfigFromServer = save.ReadBool();
    // A negative count reads no adverts and a count of 300 reads 256, so a damaged number cannot
    // drive a huge loop.
    const int32_t count = std::clamp(save.ReadInt(), 0, MAX_AD_COUNT);
    for (int32_t i = 0; i < count; ++i) {
        MarqueeAdData ad;
        ad.adId = save.ReadString();
        ad.probability = save.ReadInt(1);
        ad.gameName = save.ReadString();
        ad.gameId = save.ReadString();
        ad.gameStoreSuffix = save.ReadString();
        ad.clicked = save.ReadBool();
        ad.showCount = std::max(save.ReadInt(), 0);
        // Checked only after all seven fields are read, so a dropped advert still leaves the save
        // at the start of the next one.
        if (IsPlainAdFileName(ad.adId))
            record.ads.push_back(std::move(ad));
        else
            dropped.push_back(ad.adId.substr(0, 160));
    }
    return record;
}
