// What the persisting managers do with a save that is not one whole record: recovery from the
// backup, range checks on every loaded number, saturating counters, and a file that cannot be
// read left alone.
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "framework/core/events/data_storage_events.h"
#include "tests/framework/progression/progression_fixture.h"
#include "tests/support/unprivileged_user.h"

namespace ProgressionTest {
namespace {

using Engine::LogLevel;
using RecoveryTest = Fixture;

// Takes `bytes` by value, so the caller's record stays as it was and the longer copy is returned.
Bytes With(Bytes bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// One damaged save and its expected outcome. An empty optional means that the file is not placed
// at all.
struct Case {
    const char* what;
    std::optional<Bytes> file;
    std::optional<Bytes> backup;
    int32_t common, percent, bonus;  // what the manager holds after loading
};

// All cases share one world: the first is loaded by Launch, the later ones by a reload, so each
// must clear away what the one before it left.
TEST_F(RecoveryTest, AProgressFileThatIsNotOneWholeRecordIsAnsweredFromItsBackup) {
    // These numbers differ from those in the damaged files, so the loaded values tell which of the
    // two files was used.
    const Bytes good = Progress(13, 20, 6);
    const Case cases[] = {
        {"cut short", Record(0).Int(14).bytes, good, 13, 20, 6},
        {"extra bytes", With(Progress(14, 0, 7), {0xFF}), good, 13, 20, 6},
        {"level 0", Progress(0, 0, 7), good, 13, 20, 6},
        {"negative level", Progress(-3, 0, 7), good, 13, 20, 6},
        {"level near the 32-bit limit", Progress(INT32_MAX, 0, 7), good, 13, 20, 6},
        {"bonus level 0", Progress(14, 0, 0), good, 13, 20, 6},
        {"percent over 100", Progress(14, 101, 7), good, 13, 20, 6},
        {"negative version", Record(-1).Int(14).Int(0).Int(7).bytes, good, 13, 20, 6},
        {"longer than a record can be", Bytes(100'000, 7), good, 13, 20, 6},
        {"missing", std::nullopt, good, 13, 20, 6},
        // Without a whole backup: what is in range is kept, the rest gets its default.
        {"level 0, no backup", Progress(0, 35, 7), std::nullopt, 1, 35, 7},
        {"level 0, damaged backup", Progress(0, 35, 7), Progress(-1, 0, 1), 1, 35, 7},
        {"huge levels, no backup", Progress(INT32_MAX, 35, INT32_MIN), std::nullopt, 1, 35, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Drops the whole saves folder, since a backup left by the previous case would answer for
        // a case that has none. PlaceFile creates the folder again.
        std::filesystem::remove_all(SavePath(""), ec);
        if (c.file) PlaceFile("progress.bin", *c.file);
        if (c.backup) PlaceFile("progress.bin1", *c.backup);
        // The error count below must come from this case's load alone.
        tw.log().Clear();
        // `levels` is null until Launch has run, which marks the first case.
        if (!levels) {
            Launch();
        } else {
            EventManager::Call<Events::DataStorage::CloudSaveLoaded>();
        }
        EXPECT_EQ(levels->GetCommonLevelNumber(), c.common);
        EXPECT_EQ(levels->GetCurrentLevelMaxProgressPercent(), c.percent);
        EXPECT_EQ(levels->GetBonusLevelNumber(), c.bonus);
        // Holds for the missing file too: answering from the backup is logged as an error, not
        // done silently.
        EXPECT_GE(tw.log().Count(LogLevel::Error), 1u);
        // The next save writes the file and never turns a damaged file into the backup.
        Fail(50);
        // The better percent is kept: a loaded 20 or 35 gives way to 50, while both level numbers
        // stay as loaded.
        EXPECT_EQ(FileBytes("progress.bin"), Progress(c.common, std::max(c.percent, 50), c.bonus));
        if (c.backup) {
            // This includes the backup that is itself damaged: it stays byte for byte as placed.
            EXPECT_EQ(FileBytes("progress.bin1"), *c.backup);
        }
    }
}

TEST_F(RecoveryTest, AWholeFileIsReadAsItIsAndItsBackupRefreshedAtTheNextWrite) {
    PlaceFile("progress.bin", Progress(14, 35, 6));
    PlaceFile("progress.bin1", Progress(13, 0, 6));
    Launch();
    EXPECT_EQ(levels->GetCommonLevelNumber(), 14);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
    Win();
    // The win moves 14 to 15 and resets the percent from 35 to 0. The file as it was before this
    // write replaces the older backup with level 13.
    EXPECT_EQ(FileBytes("progress.bin"), Progress(15, 0, 6));
    EXPECT_EQ(FileBytes("progress.bin1"), Progress(14, 35, 6));
}

TEST_F(RecoveryTest, CountersStopAtTheirLimitInsteadOfOverflowing) {
    PlaceFile("progress.bin", Progress(LevelManager::MAX_LEVEL_NUMBER, 0, 1));
    // One below the limit: the first gem reaches INT32_MAX and the second must leave it there.
    PlaceFile("gems.bin", Record(0).Int(INT32_MAX - 1).bytes);
    Launch();
    Win();
    NextScene();
    Win();
    EXPECT_EQ(levels->GetCommonLevelNumber(), LevelManager::MAX_LEVEL_NUMBER);
    EventManager::Call(Events::Progression::AddGems(1));
    EventManager::Call(Events::Progression::AddGems(1));
    EXPECT_EQ(gems->GetGemCount(), INT32_MAX);
    EXPECT_EQ(FileBytes("progress.bin"), Progress(LevelManager::MAX_LEVEL_NUMBER, 0, 1));
}

TEST_F(RecoveryTest, ANegativeGemBalanceIsNotTrustedAndAPickupDoesNotMakeItHuge) {
    // No backup is placed, so the balance falls back to 0 and one gem makes it 1, not -4.
    PlaceFile("gems.bin", Record(0).Int(-5).bytes);
    PlaceFile("score.bin", Record(0).Int(10).Int(-1).bytes);
    Launch();
    EXPECT_EQ(gems->GetGemCount(), 0);
    EventManager::Call(Events::Progression::AddGems(1));
    EXPECT_EQ(gems->GetGemCount(), 1);
    EXPECT_EQ(scores->GetHighscore(), 0);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "gemCount -5 is outside 0 to"));
}

TEST_F(RecoveryTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const Bytes good = Progress(40, 0, 9);
    PlaceFile("progress.bin", good);
    PlaceFile("progress.bin1", Progress(39, 0, 9));
    ::chmod(SavePath("progress.bin").c_str(), 0);
    ::Test::UnprivilegedUser::OpenFolder(SavePath(""));
    {
        ::Test::UnprivilegedUser user;
        // Mode 0 does not stop a privileged account from reading, so loading and playing happen as
        // an ordinary user until the end of this block.
        Launch();
        // The backup holds level 39 but is not used: it answers for a damaged or missing file, not
        // for one that exists and cannot be opened.
        EXPECT_EQ(levels->GetCommonLevelNumber(), 1);  // plays on from the start
        Win();
        NextScene();
        Win();
        Flush();
    }
    ::chmod(SavePath("progress.bin").c_str(), 0644);
    // The mode is restored first because FileBytes has to read the file. Two wins from level 1
    // have changed neither file.
    EXPECT_EQ(FileBytes("progress.bin"), good);
    EXPECT_EQ(FileBytes("progress.bin1"), Progress(39, 0, 9));
    EXPECT_TRUE(Internal::GameSaveManager::instance->CannotSave());
    // Both wins had progress to save, yet the message is logged once.
    EXPECT_EQ(std::ranges::count_if(
                  tw.log().entries,
                  [](const auto& e) { return e.message.starts_with("Progress cannot be saved"); }),
              1);
}

}  // namespace
}  // namespace ProgressionTest
