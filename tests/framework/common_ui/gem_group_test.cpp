/*
 * Tests how the gem counter turns balance changes into what the player sees, hears and feels. A
 * large reward leaves the old number standing until the first absorbed particle, or a two-second
 * fallback, starts the roll; a single gem and a spend skip that wait. Absorbed particles
 * separately drive the icon pulse, the haptic tick and the rising notes, each limited in rate.
 * Game time is stepped to just before and just after each limit, so changing a duration in the
 * counter means changing the steps here.
 */
#include "framework/common_ui/gem_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/common_ui/inventory_fixture.h"

namespace {

using InventoryTest::Fixture;

class GemGroupTest : public Fixture {
  protected:
    // The counter already stands for 100 gems.
    void SetUp() override {
        Fixture::SetUp();
        AddGems(100);
        // No particle arrives here, so the 100 takes the slow path: 2 s of waiting plus a 0.75 s
        // roll, 2.75 s in all, which fits into 3 s.
        tw.StepSeconds(3);
        ASSERT_EQ(Shown(), "100");
    }
    int ShownNumber() const { return std::stoi(Shown()); }
};

TEST_F(GemGroupTest, ALargeRewardHoldsTheOldNumberUntilTheFirstParticleThenRollsUpIn075Seconds) {
    AddGems(25);
    // Stays short of the two-second fallback, so only the Absorb below can start the roll.
    tw.StepSeconds(1.5);
    EXPECT_EQ(Shown(), "100");
    EXPECT_TRUE(gemGroup->waitingForParticles);

    Absorb();
    tw.StepSeconds(0.3);
    EXPECT_GT(ShownNumber(), 100);
    EXPECT_LT(ShownNumber(), 125);
    tw.StepSeconds(0.25);
    EXPECT_LT(ShownNumber(), 125);  // still rolling at 0.55 s
    // The third step brings the roll to 0.8 s, past its 0.75 s length, and the number lands
    // exactly on 100 + 25.
    tw.StepSeconds(0.25);
    EXPECT_EQ(Shown(), "125");
    EXPECT_FALSE(gemGroup->waitingForParticles);
}

TEST_F(GemGroupTest, WithoutAnyParticleTheRewardRollsInAfterTwoSeconds) {
    AddGems(25);
    // The steps straddle the fallback: at 1.95 s the old number still stands, at 2.05 s the wait
    // is over, and 0.8 s more covers the whole roll.
    tw.StepSeconds(1.95);
    EXPECT_EQ(Shown(), "100");
    tw.StepSeconds(0.1);
    EXPECT_FALSE(gemGroup->waitingForParticles);
    tw.StepSeconds(0.8);
    EXPECT_EQ(Shown(), "125");
}

TEST_F(GemGroupTest, ASingleRaceGemShowsAtOncePopsTheNumberAndPlaysOneNote) {
    // Notes are counted from this point, so any left by the set-up don't matter.
    const size_t notesBefore = NotePitches().size();
    AddGems(1);
    tw.Step();
    EXPECT_EQ(Shown(), "101");
    EXPECT_NEAR(gemText->node()->localScale().x, 1.2f, 0.02f);  // popped, one frame into shrinking
    EXPECT_EQ(NotePitches().size(), notesBefore + 1);
    tw.StepSeconds(0.1);
    const float halfway = gemText->node()->localScale().x;
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 1.2f);
    // About 0.22 s after the pop the number is back at its normal size, and no second note has
    // sounded.
    tw.StepSeconds(0.12);
    EXPECT_FLOAT_EQ(gemText->node()->localScale().x, 1.0f);
    EXPECT_EQ(NotePitches().size(), notesBefore + 1);
}

TEST_F(GemGroupTest, SpendingRollsDownIn04SecondsWithoutWaiting) {
    SpendGems(40);
    tw.Step();
    EXPECT_FALSE(gemGroup->waitingForParticles);
    tw.StepSeconds(0.2);
    EXPECT_LT(ShownNumber(), 100);
    EXPECT_GT(ShownNumber(), 60);
    // 0.42 s in total, just over the 0.4 s roll from 100 down to 60.
    tw.StepSeconds(0.22);
    EXPECT_EQ(Shown(), "60");
    EXPECT_FLOAT_EQ(gemText->node()->localScale().x, 1.0f);  // no pop for a decrease
}

TEST_F(GemGroupTest, NotesRiseByTwoHundredthsAndStartAgainAfterHalfASecond) {
    const size_t before = NotePitches().size();
    for (int i = 0; i < 3; ++i) {
        Absorb();
        Absorb();  // same moment: held back by the rate limit
        tw.StepSeconds(0.1);
    }
    // With the last 0.1 s of the loop, the pause since the previous note is about 0.6 s, enough to
    // send the pitch back to 1.
    tw.StepSeconds(0.5);
    Absorb();
    const std::vector<float> pitches = NotePitches();
    // Seven absorbs give four notes, as the second of each pair in the loop is dropped.
    ASSERT_EQ(pitches.size(), before + 4);
    EXPECT_FLOAT_EQ(pitches[before + 0], 1.00f);
    EXPECT_FLOAT_EQ(pitches[before + 1], 1.02f);
    EXPECT_FLOAT_EQ(pitches[before + 2], 1.04f);
    EXPECT_FLOAT_EQ(pitches[before + 3], 1.00f);
}

TEST_F(GemGroupTest, InABonusLevelTheNotesKeepRisingAfterAPause) {
    levels->_OverrideLevel(ProgressionTest::LevelType::BONUS, 1);
    ASSERT_TRUE(levels->IsBonusLevel());
    const size_t before = NotePitches().size();
    Absorb();
    tw.StepSeconds(0.1);
    Absorb();
    // Longer than the half second that resets the pitch on a common level; here the third note
    // still follows on at 1.04.
    tw.StepSeconds(0.8);
    Absorb();
    const std::vector<float> pitches = NotePitches();
    ASSERT_EQ(pitches.size(), before + 3);
    EXPECT_FLOAT_EQ(pitches[before + 2], 1.04f);
}

TEST_F(GemGroupTest, ParticlesPulseTheIconAndTickThePhoneAtMostOncePerInterval) {
    motor.ClearCalls();
    Absorb();
    EXPECT_FLOAT_EQ(gemIcon->localScale().x, 1.2f);
    Absorb();  // within 0.05 s: no second tick
    EXPECT_EQ(SelectionTicks(), 1u);
    EXPECT_EQ(motor.calls()[0], (Engine::HapticCall{{30}, {25}, -1, false}));
    tw.StepSeconds(0.06);
    EXPECT_FLOAT_EQ(gemIcon->localScale().x, 1.0f);
    Absorb();
    EXPECT_EQ(SelectionTicks(), 2u);
}

TEST_F(GemGroupTest, SceneStartResetsTheCounterToTheBalanceAndForgetsTheWait) {
    AddGems(25);
    tw.StepSeconds(0.5);
    ASSERT_TRUE(gemGroup->waitingForParticles);
    // Only 0.5 s into the wait, the new scene jumps straight to 125 without a roll.
    NextScene();
    EXPECT_EQ(Shown(), "125");
    EXPECT_FALSE(gemGroup->waitingForParticles);
    EXPECT_FLOAT_EQ(gemGroup->currentGemPitch, 1.0f);
}

TEST_F(GemGroupTest, ShowActivatesAndCatchesUpWithTheBalance) {
    gemGroup->Hide();
    EXPECT_FALSE(gemGroup->IsShowing());
    AddGems(1);  // unseen while hidden
    tw.Step();
    EXPECT_EQ(Shown(), "100");
    gemGroup->Show();
    EXPECT_TRUE(gemGroup->IsShowing());
    // The balance had already grown while the group was hidden; showing it brings the text up to
    // date on the next frame.
    tw.Step();
    EXPECT_EQ(Shown(), "101");
}

}  // namespace
