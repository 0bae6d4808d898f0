/*
 * Covers file writing from the single job up to the background queue. A job names a target plus
 * bytes, a file to copy or a file to rename, with an optional backup path and append flag;
 * RunFileWriteJob carries it out at once, while BackgroundFileWriter queues it and reports through
 * a ticket. Tests of the queue call WaitIdle, or destroy the writer, before they look at results
 * or files. The manual writer at the end takes the platform's place so that a test decides when,
 * and whether, a write lands.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/platform.h"
#include "tests/support/file_contents.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;

using ::Test::Bytes;
using ::Test::ReadAll;

TEST(BackgroundFileWriter, WritesInSubmissionOrderSoTheLastWriteWins) {
    ::Test::TempDir dir;
    Engine::BackgroundFileWriter writer;
    std::vector<Engine::WriteTicket> tickets;
    // All fifty jobs share one target, so the final text is v49 only if they run in the order
    // submitted.
    for (int i = 0; i < 50; ++i)
        tickets.push_back(writer.Submit({dir.path() / "a", Bytes("v" + std::to_string(i)), {}}));
    tickets.push_back(writer.Submit({dir.path() / "b", Bytes("b"), {}}));
    writer.WaitIdle();
    for (const auto& t : tickets) {
        ASSERT_TRUE(t.done());
        EXPECT_TRUE(t.result().ok) << t.result().error;
    }
    EXPECT_EQ(ReadAll(dir.path() / "a"), "v49");
    EXPECT_EQ(ReadAll(dir.path() / "b"), "b");
}

TEST(BackgroundFileWriter, FinishesSubmittedJobsWhenDestroyed) {
    ::Test::TempDir dir;
    // Declared outside the block so that it outlives the writer: a ticket can still be asked for
    // its result after the writer is gone.
    Engine::WriteTicket ticket;
    {
        Engine::BackgroundFileWriter writer;
        // Nothing waits for the job here, so the destructor itself must finish the queue before it
        // returns.
        ticket = writer.Submit({dir.path() / "a", Bytes("kept"), {}});
    }
    EXPECT_TRUE(ticket.done());
    EXPECT_EQ(ReadAll(dir.path() / "a"), "kept");
}

TEST(BackgroundFileWriter, CopiesAFileReadOnItsOwnSide) {
    ::Test::TempDir dir;
    std::ofstream(dir.path() / "big") << "pixels";
    Engine::BackgroundFileWriter writer;
    // The source is opened when the job runs, not in Submit, so the absent file below shows up as
    // a failed ticket. The target's folder "to" does not exist yet and is made by the job.
    auto copied =
        writer.Submit({.target = dir.path() / "to" / "copy", .copyFrom = dir.path() / "big"});
    auto missing =
        writer.Submit({.target = dir.path() / "none", .copyFrom = dir.path() / "absent"});
    writer.WaitIdle();
    EXPECT_TRUE(copied.result().ok) << copied.result().error;
    EXPECT_EQ(ReadAll(dir.path() / "to" / "copy"), "pixels");
    EXPECT_FALSE(missing.result().ok);
    EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST(BackgroundFileWriter, ReportsAFailureOnTheTicket) {
    ::Test::TempDir dir;
    Engine::BackgroundFileWriter writer;
    // A folder with something in it cannot be replaced by a file, which makes the write fail for
    // any user, whatever the permissions.
    std::filesystem::create_directories(dir.path() / "folder" / "in-the-way");
    auto ticket = writer.Submit({dir.path() / "folder", Bytes("x"), {}});
    writer.WaitIdle();
    ASSERT_TRUE(ticket.done());
    EXPECT_FALSE(ticket.result().ok);
    EXPECT_FALSE(ticket.result().error.empty());
}

TEST(FileWriteJob, MakesAMissingFolder) {
    ::Test::TempDir dir;
    EXPECT_TRUE(Engine::RunFileWriteJob({dir.path() / "a" / "b" / "c.bin", Bytes("c"), {}}).ok);
    EXPECT_EQ(ReadAll(dir.path() / "a" / "b" / "c.bin"), "c");
}

TEST(FileWriteJob, ARenameJobPutsAFinishedFileInPlaceAndWritesNothing) {
    ::Test::TempDir dir;
    const fs::path staged = dir.path() / ".v.mp4.download";
    const fs::path target = dir.path() / "v.mp4";
    std::ofstream(staged) << "video";
    std::ofstream(target) << "old";
    // The rename uses up the staged file. Running the same job again therefore fails for want of a
    // source, and it must leave the target that is already in place untouched.
    EXPECT_TRUE(Engine::RunFileWriteJob({.target = target, .renameFrom = staged}).ok);
    EXPECT_EQ(ReadAll(target), "video");
    EXPECT_FALSE(fs::exists(staged));

    const Engine::FileWriteResult missing =
        Engine::RunFileWriteJob({.target = target, .renameFrom = staged});
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(ReadAll(target), "video");
}

TEST(FileWriteJob, BacksUpThePreviousContentsOnlyWhenThereAreSome) {
    ::Test::TempDir dir;
    const fs::path target = dir.path() / "s.bin";
    const fs::path backup = dir.path() / "s.bin1";
    // With no earlier file there is nothing to back up. That counts as neither a failure nor a
    // backup error, and no empty backup appears.
    Engine::FileWriteResult first = Engine::RunFileWriteJob({target, Bytes("one"), backup});
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(first.backupError.empty());
    EXPECT_FALSE(fs::exists(backup));

    EXPECT_TRUE(Engine::RunFileWriteJob({target, Bytes("two"), backup}).ok);
    EXPECT_EQ(ReadAll(target), "two");
    EXPECT_EQ(ReadAll(backup), "one");

    // An empty file (the trace of a cut-off write) does not replace a good backup.
    std::ofstream(target, std::ios::trunc).close();
    // The target was just emptied, so "two" is gone and "one" is the last good copy. Backing up
    // the empty file would lose that as well.
    EXPECT_TRUE(Engine::RunFileWriteJob({target, Bytes("three"), backup}).ok);
    EXPECT_EQ(ReadAll(backup), "one");
}

TEST(FileWriteJob, AppendsMakingTheFileAndItsFolderWhenMissing) {
    ::Test::TempDir dir;
    const fs::path target = dir.path() / "logs" / "events.jsonl";
    // The fourth field turns the job into an append. The first run makes the folder and the file,
    // the second adds to the end, giving "a" and "b" on separate lines.
    EXPECT_TRUE(Engine::RunFileWriteJob({target, Bytes("a\n"), {}, true}).ok);
    EXPECT_TRUE(Engine::RunFileWriteJob({target, Bytes("b\n"), {}, true}).ok);
    EXPECT_EQ(ReadAll(target), "a\nb\n");
    EXPECT_FALSE(fs::exists(Engine::DurableTempPath(target)));

    fs::create_directories(dir.path() / "blocked" / "in-the-way");
    Engine::FileWriteResult r =
        Engine::RunFileWriteJob({dir.path() / "blocked", Bytes("x"), {}, true});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

TEST(FileWriteJob, AFailedBackupIsReportedAndTheWriteGoesAhead) {
    ::Test::TempDir dir;
    const fs::path target = dir.path() / "s.bin";
    const fs::path backup = dir.path() / "s.bin1";
    std::ofstream(target) << "old";
    // The non-empty folder at the backup path makes the backup step fail while the target itself
    // can still be written.
    fs::create_directories(backup / "in-the-way");
    Engine::FileWriteResult r = Engine::RunFileWriteJob({target, Bytes("new"), backup});
    // The two outcomes are separate: ok speaks for the target alone, so a caller who cares about
    // the backup has to look at backupError too.
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.backupError.empty());
    EXPECT_EQ(ReadAll(target), "new");
}

TEST(ManualFileWriter, HoldsWritesUntilTheTestLetsThemLand) {
    ::Test::TempDir dir;
    ::Test::ManualFileWriter writer;
    // Constructing the manual writer is enough to install it as the platform's writer, so code
    // that asks the platform for one submits here.
    EXPECT_EQ(&Engine::Platform::fileWriter(), &writer);
    auto a = Engine::Platform::fileWriter().Submit({dir.path() / "a", Bytes("a"), {}});
    auto b = Engine::Platform::fileWriter().Submit({dir.path() / "b", Bytes("b"), {}});
    EXPECT_FALSE(a.done());
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
    EXPECT_TRUE(writer.CompleteNext());
    EXPECT_TRUE(a.done());
    EXPECT_FALSE(b.done());
    // The oldest waiting job is ended with this error and no file is written for it.
    EXPECT_TRUE(writer.FailNext("disk on fire"));
    EXPECT_EQ(b.result().error, "disk on fire");
    EXPECT_FALSE(fs::exists(dir.path() / "b"));
    // Both jobs have been taken, and an empty queue is reported as false.
    EXPECT_FALSE(writer.CompleteNext());
}
