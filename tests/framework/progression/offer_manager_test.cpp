/*
 * Checks when the rate, Instagram and skin offers come due and what offers.bin keeps of them.
 * Launch places the bytes in `placed` as the save file, adds the OfferManager and loads it, so
 * `placed` must be filled before Launch and `offers` is null until then. The tests then set a
 * level, show or accept an offer, and compare the getters and the whole saved record.
 */
#include "framework/progression/offer_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/framework/progression/progression_fixture.h"

namespace {

using ProgressionTest::Bytes;
using ProgressionTest::LevelType;
using ProgressionTest::Record;

class OfferManagerTest : public ProgressionTest::Fixture {
  protected:
    // Launch calls this before the step that starts the managers, so the file is there when they
    // load. With `placed` empty no file is made, which is the new player's case.
    void BeforeLoad() override {
        if (!placed.empty()) PlaceFile("offers.bin", placed);
        offers = managers->AddComponent<OfferManager>();
    }
    void AtLevel(int32_t level) { levels->_OverrideLevel(LevelType::COMMON, level); }
    // Levels from 1 to `last` at which the offer would be made, showing it each time.
    std::vector<int32_t> OfferedLevels(int32_t last) {
        std::vector<int32_t> out;
        for (int32_t level = 1; level <= last; ++level) {
            AtLevel(level);
            if (!offers->ShouldShowInstagramOffer()) continue;
            out.push_back(level);
            // Showing moves the next try level on; without it level 7 would be listed right after
            // 6.
            offers->OnShowInstagramOffer();
        }
        return out;
    }

    Bytes placed;
    OfferManager* offers = nullptr;
};

TEST_F(OfferManagerTest, ANewPlayerGetsTheDefaultsWrittenAtOnce) {
    Launch();
    EXPECT_EQ(FileBytes("offers.bin"),
              Record(2).Bool(true).Int(4).Bool(true).Int(50).Bool(true).Int(6).bytes);
    EXPECT_EQ(OfferManager::instance.Get(), offers);
    EXPECT_TRUE(offers->IsRateOfferDue());
    EXPECT_EQ(offers->GetNextRateOfferTryLevel(), 4);
}

TEST_F(OfferManagerTest, DecliningAtSixTwentyOneAndSeventyOneBringsItBackAtOneHundredTwentyOne) {
    Launch();
    // The first showing adds 15 (6 to 21), each later one 50: 71, 121 and then 171, which is past
    // 130 and so appears just in the file.
    EXPECT_EQ(OfferedLevels(130), (std::vector<int32_t>{6, 21, 71, 121}));
    EXPECT_EQ(FileBytes("offers.bin"),
              Record(2).Bool(true).Int(4).Bool(true).Int(50).Bool(true).Int(171).bytes);
}

TEST_F(OfferManagerTest, AcceptingOnceEndsItForGood) {
    Launch();
    AtLevel(6);
    ASSERT_TRUE(offers->ShouldShowInstagramOffer());
    offers->OnShowInstagramOffer();
    // The showing has already moved the next level to 21; accepting clears the flag and leaves
    // that number.
    offers->OnInstagramOfferAccepted();
    EXPECT_EQ(OfferedLevels(200), std::vector<int32_t>{});
    EXPECT_FALSE(offers->IsInstagramOfferDue());
    EXPECT_EQ(FileBytes("offers.bin"),
              Record(2).Bool(true).Int(4).Bool(true).Int(50).Bool(false).Int(21).bytes);
}

TEST_F(OfferManagerTest, APlayerFirstMeetingItAboveLevelFifteenIsAskedOnce) {
    Launch();
    AtLevel(16);
    ASSERT_TRUE(offers->ShouldShowInstagramOffer());
    offers->OnShowInstagramOffer();
    EXPECT_FALSE(offers->IsInstagramOfferDue());
    AtLevel(21);
    EXPECT_FALSE(offers->ShouldShowInstagramOffer());
}

TEST_F(OfferManagerTest, AVersionOneFileGetsTheOfferDueAtSixAndKeepsItsReservedFields) {
    // Version 1 ends before the Instagram pair. False and 7 differ from the reserved defaults true
    // and 50, so a reset would show.
    placed = Record(1).Bool(false).Int(9).Bool(false).Int(7).bytes;
    Launch();
    EXPECT_FALSE(offers->IsRateOfferDue());
    EXPECT_EQ(offers->GetNextRateOfferTryLevel(), 9);
    EXPECT_TRUE(offers->IsInstagramOfferDue());
    EXPECT_EQ(offers->GetNextInstagramOfferTryLevel(), 6);
    offers->OnInstagramOfferAccepted();
    EXPECT_EQ(FileBytes("offers.bin"),
              Record(2).Bool(false).Int(9).Bool(false).Int(7).Bool(false).Int(6).bytes);
}

TEST_F(OfferManagerTest, AVersionZeroFileGetsTheReservedDefaults) {
    placed = Record(0).Bool(true).Int(8).bytes;
    Launch();
    offers->OnRateOfferShown();
    EXPECT_EQ(FileBytes("offers.bin"),
              Record(2).Bool(false).Int(8).Bool(true).Int(50).Bool(true).Int(6).bytes);
}

TEST_F(OfferManagerTest, TheRatingRequestIsMarkedDoneOnceAndSavedOnlyThen) {
    Launch();
    offers->OnRateOfferAccepted();
    EXPECT_FALSE(offers->IsRateOfferDue());
    // Empties the queue of the save made by accepting, so that a pending entry afterwards could
    // come only from the second call.
    Flush();
    offers->OnRateOfferShown();
    EXPECT_FALSE(SavePending("offers.bin"));
}

TEST_F(OfferManagerTest, TheSkinOfferIsNeverDueAndItsCooldownCountsDownPerRace) {
    Launch();
    EXPECT_FALSE(offers->ShouldShowSkinOffer());
    offers->OnShowSkinOffer();
    EXPECT_EQ(offers->GetSkinOfferCooldown(), 3);
    // One start more than the cooldown: 3, 2, 1, 0, and the fourth leaves it at 0.
    for (int i = 0; i < 4; ++i) EventManager::Call<Events::Progression::Start>();
    EXPECT_EQ(offers->GetSkinOfferCooldown(), 0);
}

}  // namespace
