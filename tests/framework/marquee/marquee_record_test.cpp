// "marquee.bin": what is written, what is read back, and what an old or damaged file gives.
#include <gtest/gtest.h>

#include "tests/framework/marquee/marquee_fixture.h"

namespace {

using MarqueeTest::Advert;
using MarqueeTest::Fixture;

class MarqueeRecordTest : public Fixture {
  protected:
    MarqueeRecord Stored() {
        MarqueeRecord r;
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
}

TEST_F(MarqueeRecordTest, TheBytesFollowTheRecordLayout) {
    MarqueeRecord r;
    r.storePath = "s";
    r.eTag = "e";
    r.hasReceivedConfigFromServer = true;
    r.ads = {Advert("g", "a.mp4", 7)};
    r.ads[0].showCount = 2;
    GameSave save(GameSave::Type::WRITE, 2);
    r.Write(save);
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
    EXPECT_EQ(save.bytes(), expected);
}

TEST_F(MarqueeRecordTest, AVersionOneFileIsReplacedAsOnAFirstStart) {
    Place(Stored(), 1);
    Launch();
    EXPECT_FALSE(manager->hasReceivedConfigFromServer);
    EXPECT_TRUE(manager->eTag.empty());
    ASSERT_EQ(manager->marqueeAdDataList.size(), 2u);
    EXPECT_EQ(manager->marqueeAdDataList[1].adId, "sky_hopper.mp4");
    EXPECT_FALSE(manager->marqueeAdDataList[0].clicked);
    const MarqueeRecord saved = Saved();
    EXPECT_FALSE(saved.hasReceivedConfigFromServer);
    EXPECT_EQ(saved.ads.size(), 2u);
}

TEST_F(MarqueeRecordTest, ASavedAdvertWithAPathForAnIdAndAHugeCountAreNotTrusted) {
    MarqueeRecord r = Stored();
    r.ads.push_back(Advert("evil", "../../Saves/gems.bin"));
    r.ads[1].showCount = -5;
    Place(r);
    Launch();
    ASSERT_EQ(manager->marqueeAdDataList.size(), 2u);
    EXPECT_EQ(manager->marqueeAdDataList[1].showCount, 0);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "dropped a saved advert"));

    // A count far beyond any catalogue, with nothing after it, reads no more than the cap.
    GameSave save(GameSave::Type::WRITE, 2);
    for (const char* s : {"a", "b", "c"}) save.WriteString(s);
    save.WriteBool(true);
    save.WriteInt(2000000000);
    std::ofstream(SavePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(save.bytes().data()),
               static_cast<std::streamsize>(save.bytes().size()));
    GameSave load(GameSave::Type::READ, -1);
    load.Load(MarqueeAdManager::SAVE_FILE_NAME);
    std::vector<std::string> dropped;
    const auto record = MarqueeRecord::Read(load, dropped);
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->ads.empty());
    EXPECT_EQ(dropped.size(), static_cast<size_t>(MarqueeRecord::MAX_AD_COUNT));
}

}  // namespace
