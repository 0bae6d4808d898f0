// Challenges: the record of "challenges.bin" and damaged files, a challenge's try across
// win, fail, restart and End, and what the level manager loads meanwhile.
#include "framework/core/events/data_storage_events.h"
#include "tests/framework/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

// Builds the bytes of a challenges file: version, count, a finished and an unlocked flag per
// challenge, then the played flag. The count is written as given and is not checked against the
// number of pairs.
Bytes ChallengesFile(int32_t count, const std::vector<std::pair<bool, bool>>& pairs, bool played,
                     int32_t version = 1) {
    Record r(version);
    r.Int(count);
    for (const auto& [finished, unlocked] : pairs) r.Bool(finished).Bool(unlocked);
    r.Bool(played);
    return r.bytes;
}

// Gives n pairs of false flags with the listed zero-based entries marked finished: Pairs(10, {0,
// 9}) marks the first and the tenth. Each index must be below n, as the access is unchecked.
std::vector<std::pair<bool, bool>> Pairs(int n, std::initializer_list<int> finished = {}) {
    std::vector<std::pair<bool, bool>> pairs(static_cast<size_t>(n), {false, false});
    for (int i : finished) pairs[static_cast<size_t>(i)].first = true;
    return pairs;
}

class ChallengesTest : public Fixture {
  protected:
    // A test that wants an existing file fills `placed` before it calls Launch; left empty, the
    // test sees a first launch.
    void BeforeLoad() override {
        if (!placed.empty()) PlaceFile("challenges.bin", placed);
    }
    Bytes placed;
};

TEST_F(ChallengesTest, FirstLaunchWritesFifteenEmptyChallenges) {
    Launch();
    EXPECT_EQ(FileBytes("challenges.bin"), ChallengesFile(15, Pairs(15), false));
    EXPECT_TRUE(challenges->IsInitialized());
    EXPECT_FALSE(MessageManager::AskBool("IsChallengeLevel"));
    EXPECT_EQ(challenges->GetActiveChallengeNumber(), 0);
}

TEST_F(ChallengesTest, AShortFileLeavesTheLastChallengesUnfinished) {
    auto pairs = Pairs(10, {0, 9});
    // The second flag is the unlocked one, read back below through
    // IsSpecialUnlockConditionComplete.
    pairs[3].second = true;
    placed = ChallengesFile(10, pairs, true);
    Launch();
    EXPECT_TRUE(challenges->GetChallenge(0)->IsFinishedOnce());
    EXPECT_TRUE(challenges->GetChallenge(9)->IsFinishedOnce());
    EXPECT_TRUE(challenges->GetChallenge(3)->IsSpecialUnlockConditionComplete());
    for (int i = 10; i < 15; ++i) EXPECT_FALSE(challenges->GetChallenge(i)->IsFinishedOnce()) << i;
    EXPECT_TRUE(challenges->HasAnyChallengeBeenPlayed());
}

TEST_F(ChallengesTest, AFileWithTooManyChallengesIsAnsweredFromItsBackupOrStartsOver) {
    // What follows a count out of range is not where it should be: nothing of it is trusted.
    placed = ChallengesFile(20, Pairs(20, {14, 15}), true);
    Launch();
    EXPECT_TRUE(
        tw.log().Contains(Engine::LogLevel::Error, "challenge count 20 is outside 0 to 15"));
    // Index 14 was marked finished in the file and would fit the range, yet it must read as
    // unfinished too: the oversized record is dropped whole, not cut to 15.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(challenges->GetChallenge(i)->IsFinishedOnce()) << i;
    EXPECT_EQ(challenges->GetChallenge(15), nullptr);
    EXPECT_FALSE(challenges->HasAnyChallengeBeenPlayed());

    // The backup has the same name with a 1 at the end. Index 2 and the played flag were both
    // unset in memory, so finding them set after the reload shows that the backup was read.
    PlaceFile("challenges.bin1", ChallengesFile(15, Pairs(15, {2}), true));
    EventManager::Call<Events::DataStorage::CloudSaveLoaded>();
    EXPECT_TRUE(challenges->GetChallenge(2)->IsFinishedOnce());
    EXPECT_TRUE(challenges->HasAnyChallengeBeenPlayed());
}

TEST_F(ChallengesTest, AVersionZeroFileStartsOver) {
    // The record is well formed apart from its version, 0 instead of the default 1. It is
    // discarded, and the empty record is written in its place.
    placed = ChallengesFile(15, Pairs(15, {2}), true, 0);
    Launch();
    EXPECT_FALSE(challenges->GetChallenge(2)->IsFinishedOnce());
    EXPECT_EQ(FileBytes("challenges.bin"), ChallengesFile(15, Pairs(15), false));
}

TEST_F(ChallengesTest, WinningAChallengeFinishesItOnceAndLeavesProgressAlone) {
    // Ten common and three bonus levels, none of them unique, with a bonus due after every single
    // common win.
    Launch(MakeConfig(10, 3, {}, 1, 1));
    NextScene();
    Win();  // level 2 is due, and one win makes a bonus due
    // Taken before the challenge starts, to show later that winning it leaves the level counters
    // on disk untouched.
    const Bytes progress = FileBytes("progress.bin");

    challenges->StartChallenge(3);
    EXPECT_EQ(restarts, 1);
    // StartChallenge takes a zero-based index while the active number counts from 1, so index 3
    // becomes 4 and 0 is left to mean that none is active.
    EXPECT_EQ(challenges->GetActiveChallengeNumber(), 4);
    // Starting is enough to set the played flag and save it; no result is needed.
    EXPECT_EQ(FileBytes("challenges.bin"), ChallengesFile(15, Pairs(15), true));
    EXPECT_EQ(NextScene(), (Announced{LevelType::CHALLENGE, 4}));
    EXPECT_TRUE(MessageManager::AskBool("IsChallengeLevel"));
    Win();
    challenges->SetTryOver();  // as the game's UI manager does on a win
    EXPECT_TRUE(challenges->WasCurrentChallengeFinishedForFirstTime());
    EXPECT_EQ(FileBytes("challenges.bin"), ChallengesFile(15, Pairs(15, {3}), true));
    EXPECT_EQ(FileBytes("progress.bin"), progress);

    // Over at the end of its scene; the bonus that was due comes next.
    EXPECT_EQ(NextScene(), (Announced{LevelType::BONUS, 1}));
    EXPECT_FALSE(challenges->IsAnyChallengeActive());
    EXPECT_FALSE(challenges->GetChallenge(3)->IsActive());

    challenges->StartChallenge(3);
    NextScene();
    Win();
    // The challenge was already finished, so a second win changes nothing in the record and asks
    // for no save.
    EXPECT_FALSE(SavePending("challenges.bin"));
    EXPECT_FALSE(challenges->WasCurrentChallengeFinishedForFirstTime());
    EXPECT_EQ(FileBytes("challenges.bin"), ChallengesFile(15, Pairs(15, {3}), true));
}

TEST_F(ChallengesTest, ARestartWithoutResultKeepsTheChallengeAndAFailEndsIt) {
    Launch();
    challenges->StartChallenge(2);
    EXPECT_EQ(challenges->GetActiveChallengeNumber(), 3);
    EXPECT_EQ(NextScene(), (Announced{LevelType::CHALLENGE, 3}));
    EXPECT_EQ(NextScene(), (Announced{LevelType::CHALLENGE, 3}));  // restarted mid-try
    Fail(50);
    EXPECT_TRUE(challenges->GetChallenge(2)->IsTryOver());
    EXPECT_FALSE(challenges->GetChallenge(2)->IsFinishedOnce());
    EXPECT_EQ(NextScene(), (Announced{LevelType::COMMON, 1}));
    // The failed challenge is dropped with the scene change, and the game returns to the common
    // level it had left.
    EXPECT_EQ(challenges->GetActiveChallengeNumber(), 0);
}

TEST_F(ChallengesTest, OnlyTheActiveChallengeHearsTheResult) {
    Launch();
    challenges->StartChallenge(5);
    NextScene();
    // Index 5 gets no result of its own. Switching away ends its try, and the later win counts for
    // index 6 alone.
    challenges->StartChallenge(6);  // switched before a result
    NextScene();
    Win();
    EXPECT_FALSE(challenges->GetChallenge(5)->IsFinishedOnce());
    EXPECT_TRUE(challenges->GetChallenge(6)->IsFinishedOnce());
    EXPECT_EQ(challenges->GetChallenge(6)->GetProgress(), 1);
    EXPECT_TRUE(challenges->GetChallenge(5)->IsTryOver());
}

TEST_F(ChallengesTest, ChallengeDataMustHaveFifteenEntries) {
    struct Text final : ChallengeData {
        explicit Text(std::string t) : text(std::move(t)) {}
        std::string GetDescription() const override { return text; }
        std::string text;
    };
    Launch();
    EXPECT_EQ(challenges->GetChallengeDescription(0), "");
    // One entry instead of 15 logs an error, but the list is still used: index 0 has its text, and
    // index 1, past its end, gives an empty string.
    challenges->SetChallengesData({std::make_shared<Text>("Win with a boat")});
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "Challenge data must have 15 elements"));
    EXPECT_EQ(challenges->GetChallengeDescription(0), "Win with a boat");
    EXPECT_EQ(challenges->GetChallengeDescription(1), "");
}

}  // namespace
}  // namespace ProgressionTest
