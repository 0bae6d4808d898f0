// Loading, the misuse messages and the zero-byte recovery from the backup.
#include "tests/framework/save/save_fixture.h"

using Engine::LogLevel;

// Wrong use is reported and the object stays usable: each call below logs a message, and none of
// them throws or queues a write.
TEST_F(SaveFixture, MisuseIsLoggedAndChangesNothing) {
    // -1 is the value a READ save is given for no version, so for a WRITE save it is an error. It
    // is still stored, as four 0xFF bytes.
    GameSave bad(GameSave::Type::WRITE, -1);
    EXPECT_TRUE(tw.log().Contains(
        LogLevel::Error, "You should provide a valid version number for a WRITE game save file"));
    EXPECT_EQ(bad.bytes(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));  // written all the same
    bad.Load("x.bin");
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Load() called on WRITE game save."));

    // For reading, even version 0 counts as provided; only the file may set it.
    GameSave read(GameSave::Type::READ, 0);
    EXPECT_TRUE(tw.log().Contains(
        LogLevel::Error, "You should not provide a version number for a READ game save file"));
    read.WriteInt(5);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Game save not ready to write."));
    read.Save("x.bin");
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Save() called on READ game save."));
    EXPECT_EQ(read.GetVersion(), 0);
    // Gives the queue frames to act, so the zero below means that the refused Save really queued
    // nothing.
    tw.Step(3);
    EXPECT_EQ(writer.submittedCount(), 0u);
    // A WRITE save is not read from.
    GameSave write(GameSave::Type::WRITE, 1);
    tw.log().Clear();
    // Unlike the misuses above this one is silent: the caller just gets its fallback.
    EXPECT_EQ(write.ReadInt(77), 77);
    EXPECT_TRUE(tw.log().entries.empty());
}

TEST_F(SaveFixture, ASavesFolderRemovedWhileRunningIsMadeAgainByTheNextWrite) {
    { GameSave made(GameSave::Type::READ, -1); }
    // The folder goes away after the manager has started, so making it once at start-up would not
    // be enough.
    std::filesystem::remove_all(tw.dataDir() / "Saves");
    SaveInt("gems.bin", 3);
    tw.Step();
    writer.CompleteAll();
    tw.Step();
    EXPECT_EQ(ReadFileBytes(SavePath("gems.bin")), IntRecord(3));
    EXPECT_EQ(tw.log().Count(LogLevel::Exception), 0u);
}

// A first run looks like this, so it logs a warning and no error. The reads that follow add none
// either, unlike reads past the end of a file that did load.
TEST_F(SaveFixture, AMissingFileGivesVersionZeroAndEveryFallback) {
    EXPECT_FALSE(GameSave::Exists("progress.bin"));
    GameSave load(GameSave::Type::READ, -1);
    load.Load("progress.bin");
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning,
                                  "Attempted to load nonexistent save file \"progress.bin\"."));
    EXPECT_EQ(load.GetVersion(), 0);
    EXPECT_EQ(load.ReadInt(12), 12);
    EXPECT_EQ(load.ReadString("none"), "none");
    EXPECT_EQ(load.ReadDouble(0.5), 0.5);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST_F(SaveFixture, AZeroByteFileIsAnsweredFromAGoodBackup) {
    WriteFileBytes(SavePath("progress.bin"), {});
    // Version 3 and the int 9 appear only in the backup, so the values below can have come from
    // nowhere else.
    WriteFileBytes(SavePath("progress.bin1"), {3, 0, 0, 0, 9, 0, 0, 0});
    GameSave load(GameSave::Type::READ, -1);
    load.Load("progress.bin");
    EXPECT_EQ(load.GetVersion(), 3);
    EXPECT_EQ(load.ReadInt(0), 9);
    EXPECT_TRUE(tw.log().Contains(
        LogLevel::Error, "File \"progress.bin\" was 0 bytes but a backup was used successfully"));
    // The empty file is removed once the backup has answered, while the backup stays.
    EXPECT_FALSE(std::filesystem::exists(SavePath("progress.bin")));
    EXPECT_TRUE(std::filesystem::exists(SavePath("progress.bin1")));

    // The next save writes a fresh file and keeps the good backup.
    SaveInt("progress.bin", 10);
    tw.Step();
    writer.CompleteAll();
    EXPECT_EQ(ReadFileBytes(SavePath("progress.bin")), IntRecord(10));
    // With the empty file gone, the save found nothing to back up. Had it still been there, its
    // zero bytes would have replaced the only good copy.
    EXPECT_EQ(ReadFileBytes(SavePath("progress.bin1")), (Bytes{3, 0, 0, 0, 9, 0, 0, 0}));
}

// One way for recovery to fail: the backup is either missing or exists with no bytes, and each has
// its own message.
struct RecoveryCase {
    const char* what;
    bool backupExists;
    std::string message;
};

TEST_F(SaveFixture, AZeroByteFileWithoutAUsableBackupGivesFallbacks) {
    const RecoveryCase cases[] = {
        {"no backup", false, "File \"gems.bin\" is 0 bytes and no backup is available"},
        {"empty backup", true, "Backup for file \"gems.bin\" is 0 bytes"},
    };
    for (const RecoveryCase& c : cases) {
        tw.log().Clear();
        // Each round starts from the same state. Removing a file that is not there is no error, so
        // the first round passes here too.
        std::filesystem::remove(SavePath("gems.bin1"));
        WriteFileBytes(SavePath("gems.bin"), {});
        if (c.backupExists) WriteFileBytes(SavePath("gems.bin1"), {});
        GameSave load(GameSave::Type::READ, -1);
        load.Load("gems.bin");
        EXPECT_TRUE(tw.log().Contains(LogLevel::Error, c.message)) << c.what;
        // Only the failed recovery is logged. The reads after it give fallbacks quietly, as for a
        // missing file.
        EXPECT_EQ(tw.log().Count(LogLevel::Error), 1u) << c.what;
        EXPECT_EQ(load.GetVersion(), 0) << c.what;
        EXPECT_EQ(load.ReadInt(4), 4) << c.what;
        // The empty file is removed even when nothing could replace it, so later loads see a
        // missing file.
        EXPECT_FALSE(std::filesystem::exists(SavePath("gems.bin"))) << c.what;
    }
}

TEST_F(SaveFixture, AShortButNotEmptyFileIsReadAsFarAsItGoes) {
    // A whole version and half an int. The backup beside it is complete and holds 1, so the
    // fallback of -1 shows that it was not consulted: only a file of zero bytes starts the
    // recovery.
    WriteFileBytes(SavePath("score.bin"), {2, 0, 0, 0, 1, 0});
    WriteFileBytes(SavePath("score.bin1"), {2, 0, 0, 0, 1, 0, 0, 0});
    GameSave load(GameSave::Type::READ, -1);
    load.Load("score.bin");
    EXPECT_EQ(load.GetVersion(), 2);
    EXPECT_EQ(load.ReadInt(-1), -1);
    EXPECT_TRUE(std::filesystem::exists(SavePath("score.bin")));
}

// The backup survives a delete, yet it does not make the save exist: the check looks at the save
// file alone.
TEST_F(SaveFixture, DeleteRemovesOnlyTheSaveFile) {
    WriteFileBytes(SavePath("offers.bin"), {1, 0, 0, 0});
    WriteFileBytes(SavePath("offers.bin1"), {1, 0, 0, 0});
    EXPECT_TRUE(GameSave::Exists("offers.bin"));
    GameSave::Delete("offers.bin");
    EXPECT_FALSE(GameSave::Exists("offers.bin"));
    EXPECT_TRUE(std::filesystem::exists(SavePath("offers.bin1")));
    GameSave::Delete("offers.bin");  // nothing there: nothing happens
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}
