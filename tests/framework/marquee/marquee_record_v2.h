/*
 * Holds a catalogue record as plain data and moves it to and from a GameSave one field at a time.
 * The order is fixed: three strings, the server flag, the number of adverts, then seven fields for
 * each advert. Nothing in the stream names a field, so Write and Read must change together and
 * keep the same order. Neither handles the version number, which stands in front of these fields
 * and is left to the caller.
 */
#pragma once
// "marquee.bin" version 2 written and read field by field, as the first game that shipped it
// did: the reference the manager's own record must match byte for byte, old files included.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/save/game_save.h"
#include "framework/marquee/marquee_ad_data.h"

namespace MarqueeTest {

struct RecordV2 {
    std::string storePath;
    std::string downloadPath;
    std::string eTag;
    bool hasReceivedConfigFromServer = false;
    std::vector<MarqueeAdData> ads;

    // The adFileExisted flag is deliberately absent from the fields written: it says what is on
    // this device's disk now, and the manager works it out again at load.
    void Write(GameSave& save) const {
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

    static RecordV2 Read(GameSave& save) {
        RecordV2 record;
        record.storePath = save.ReadString();
        record.downloadPath = save.ReadString();
        record.eTag = save.ReadString();
        record.hasReceivedConfigFromServer = save.ReadBool();
        const int32_t count = save.ReadInt();
        // A negative count reads no adverts. The failure check runs before each advert, so a huge
        // count stops soon after the data ends, but the advert during which a read failed is still
        // added to the list.
        for (int32_t i = 0; i < count && !save.ReadFailed(); ++i) {
            MarqueeAdData ad;
            ad.adId = save.ReadString();
            ad.probability = save.ReadInt();
            ad.gameName = save.ReadString();
            ad.gameId = save.ReadString();
            ad.gameStoreSuffix = save.ReadString();
            ad.clicked = save.ReadBool();
            ad.showCount = save.ReadInt();
            record.ads.push_back(std::move(ad));
        }
        return record;
    }
};

}  // namespace MarqueeTest
