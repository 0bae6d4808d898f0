// "marquee.bin": what is written, what is read back, and what an old or damaged file gives.
#include <gtest/gtest.h>

#include "tests/framework/marquee/marquee_fixture.h"

namespace {

using MarqueeTest::Advert;
using MarqueeTest::Bytes;
using MarqueeTest::Fixture;
using MarqueeTest::RecordV2;

class MarqueeRecordTest : public Fixture {
  protected:
    // Two adverts that differ in each stored field: the first has its video in the asset folder
    // and has been tapped, the second has no video anywhere and a show count of 4. A field read
    // from the wrong place or given to the wrong advert changes a checked value.
    RecordV2 Stored() {
        RecordV2 r;
        r.storePath = "https://store.test/";
        r.downloadPath = "https://dl.test/v/";
        r.eTag = "\"v7\"";
        r.hasReceivedConfigFromServer = true;
        r.ads = {Advert("harbor", "harbor_dash.mp4", 3), Advert("gone", "gone.mp4", 2)};
        r.ads[0].clicked = true;
        r.ads[1].showCount = 4;
        return r;
    }
};

// A file the first game wrote loads, and the record written back is the same bytes.
TEST_F(MarqueeRecordTest, VersionTwoIsReadBackAsStoredWithPresenceWorkedOut) {
    Place(Stored());
    Launch();
    EXPECT_EQ(manager->storePath, "https://store.test/");
    EXPECT_EQ(manager->downloadPath, "https://dl.test/v/");
    EXPECT_EQ(manager->eTag, "\"v7\"");
    EXPECT_TRUE(manager->hasReceivedConfigFromServer);
    ASSERT_EQ(manager->marqueeAdDataList.size(), 2u);
    const MarqueeAdData& a = manager->marqueeAdDataList[0];
    const MarqueeAdData& b = manager->marqueeAdDataList[1];
    EXPECT_EQ(a.probability, 3);
    EXPECT_EQ(a.gameName, "harbor");
    EXPECT_EQ(a.gameStoreSuffix, "store.harbor");
    EXPECT_TRUE(a.clicked);
    EXPECT_TRUE(a.adFileExisted);  // in the asset folder
    EXPECT_EQ(b.showCount, 4);
    EXPECT_FALSE(b.adFileExisted);
    // Whether a video is present is not part of the record, so working it out at load leaves the
    // bytes unchanged.
    EXPECT_EQ(manager->BuildRecord(), Written(Stored()));
}

TEST_F(MarqueeRecordTest, TheBytesFollowTheRecordLayout) {
    Launch();
    manager->storePath = "s";
    manager->downloadPath.clear();
    manager->eTag = "e";
    manager->hasReceivedConfigFromServer = true;
    manager->marqueeAdDataList = {Advert("g", "a.mp4", 7)};
    manager->marqueeAdDataList[0].showCount = 2;
    // Each integer takes four bytes with the lowest first, a flag takes one byte, and these short
    // strings have one length byte in front: "a.mp4" is 5 and then its five characters, and the
    // empty downloadPath is a single 0.
    const std::vector<uint8_t> expected = {
        2,  0,   0,   0,              // version
        1,  's', 0,   1,   'e', 1,    // storePath, downloadPath, eTag, from the server
        1,  0,   0,   0,              // one advert
        5,  'a', '.', 'm', 'p', '4',  // adId
        7,  0,   0,   0,              // probability
        1,  'g',                      // gameName
        10, 'c', 'o', 'm', '.', 't', 'e', 's', 't', '.', 'g',  // gameId
        7,  's', 't', 'o', 'r', 'e', '.', 'g',                 // gameStoreSuffix
        0,                                                     // clicked
        2,  0,   0,   0};                                      // showCount
    EXPECT_EQ(manager->BuildRecord(), expected);
    // The reference writer is held to the same literal bytes, so the other tests may use Written
    // in place of a hand-made table.
    RecordV2 reference{"s", "", "e", true, manager->marqueeAdDataList};
    EXPECT_EQ(Written(reference), expected);
}

TEST_F(MarqueeRecordTest, AVersionOneFileIsReplacedAsOnAFirstStart) {
    // The same fields are stored under version number 1, so the version alone makes the manager
    // fall back to the two default adverts, without the tag, the tap or the server flag.
    Place(Stored(), 1);
    Launch();
    EXPECT_FALSE(manager->hasReceivedConfigFromServer);
    EXPECT_TRUE(manager->eTag.empty());
    ASSERT_EQ(manager->marqueeAdDataList.size(), 2u);
    EXPECT_EQ(manager->marqueeAdDataList[1].adId, "sky_hopper.mp4");
    EXPECT_FALSE(manager->marqueeAdDataList[0].clicked);
    // The file on disk is checked as well as the manager's memory: the defaults must have been
    // written over the old record.
    const RecordV2 saved = Saved();
    EXPECT_FALSE(saved.hasReceivedConfigFromServer);
    EXPECT_EQ(saved.ads.size(), 2u);
}

TEST_F(MarqueeRecordTest, ASavedAdvertWithAPathForAnIdIsDroppedAndTheRestKept) {
    RecordV2 r = Stored();
    // Placed between the two good adverts on purpose. All the fields of the dropped advert must
    // still be read, or the one after it would be read from the wrong position; its show count of
    // 4 below proves that it was not.
    r.ads.insert(r.ads.begin() + 1, Advert("evil", "../../Saves/gems.bin"));
    Place(r);
    Launch();
    ASSERT_EQ(manager->marqueeAdDataList.size(), 2u);
    EXPECT_EQ(manager->marqueeAdDataList[1].adId, "gone.mp4");
    EXPECT_EQ(manager->marqueeAdDataList[1].showCount, 4);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "dropped a saved advert"));
}

// A count beyond any catalogue or a negative show count is damage: the backup answers when it
// is whole, else what was read before the damage is kept.
TEST_F(MarqueeRecordTest, ACountOrShowCountOutOfRangeIsNotTrusted) {
    // With no adverts the count is the last field, so the last byte of the file is the count's
    // highest byte. Setting it to 0x70 gives 0x70000000, or 1,879,048,192, which is still
    // positive, so a check for negative counts alone would not catch it.
    RecordV2 huge{"a", "b", "c", true, {}};
    Bytes bytes = Written(huge);
    bytes[bytes.size() - 1] = 0x70;  // the count, little-endian: about 1.9 billion
    PlaceBytes(bytes);
    // The backup is a whole record with different paths from the damaged file, so the storePath
    // checked below shows which of the two was loaded.
    const Bytes backup = Written(Stored());
    std::ofstream(SavePath().string() + std::string(GameSave::BACKUP_SUFFIX), std::ios::binary)
        .write(reinterpret_cast<const char*>(backup.data()),
               static_cast<std::streamsize>(backup.size()));
    Launch();
    EXPECT_EQ(manager->marqueeAdDataList.size(), 2u);
    EXPECT_EQ(manager->storePath, "https://store.test/");
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "its backup was used"));
}

TEST_F(MarqueeRecordTest, ANegativeShowCountEndsWhatIsTrustedOfTheList) {
    RecordV2 r = Stored();
    // The damage sits in the last field of the second advert, so the first has already been read
    // in full and is kept, while the second is left out.
    r.ads[1].showCount = -5;
    Place(r);
    Launch();
    ASSERT_EQ(manager->marqueeAdDataList.size(), 1u);
    EXPECT_EQ(manager->marqueeAdDataList[0].adId, "harbor_dash.mp4");
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "is damaged"));
}

}  // namespace
