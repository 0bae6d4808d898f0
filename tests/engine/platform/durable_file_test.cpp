/*
 * Checks that a durable write replaces a file whole or leaves it alone. The new contents go to the
 * path given by DurableTempPath and then take the target's place, so the tests look at the target,
 * at that temporary path and at the reported error after success, failure, a stale leftover and a
 * planted link. CopyFileDurably is held to the same rule for its destination.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/platform.h"
#include "tests/support/file_contents.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;
using Engine::CopyFileDurably;
using Engine::DurableTempPath;
using Engine::WriteFileDurably;

using ::Test::Bytes;
using ::Test::ReadAll;

TEST(DurableFile, CreatesAndReplacesWithoutLeavingTheTemporaryFile) {
    ::Test::TempDir dir;
    const fs::path target = dir.path() / "a.bin";
    // The first text is longer than the second, so a write over the old bytes would leave a
    // visible tail.
    ASSERT_TRUE(WriteFileDurably(target, Bytes("first, longer contents")).ok);
    EXPECT_EQ(ReadAll(target), "first, longer contents");
    ASSERT_TRUE(WriteFileDurably(target, Bytes("second")).ok);
    EXPECT_EQ(ReadAll(target), "second");
    ASSERT_TRUE(WriteFileDurably(target, {}).ok);
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_FALSE(fs::exists(DurableTempPath(target)));
    // Counting the folder's entries also catches a leftover under some other name than
    // DurableTempPath gives.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(DurableFile, OverwritesAStaleTemporaryFileLeftByACrash) {
    ::Test::TempDir dir;
    const fs::path target = dir.path() / "a.bin";
    // The unnamed stream closes at the end of this statement, so the stale file is complete on
    // disk before the write starts.
    std::ofstream(DurableTempPath(target)) << "half a record from a killed process";
    ASSERT_TRUE(WriteFileDurably(target, Bytes("whole")).ok);
    EXPECT_EQ(ReadAll(target), "whole");
    EXPECT_FALSE(fs::exists(DurableTempPath(target)));
}

TEST(DurableFile, AFailedWriteIsReportedAndLeavesTheTargetAsItWas) {
    ::Test::TempDir dir;
    // A folder in the target's place cannot be replaced by a file.
    const fs::path blocked = dir.path() / "blocked";
    // The inner folder keeps the blocking one from being empty, and its survival shows that
    // nothing was cleared away to make room.
    fs::create_directories(blocked / "inside");
    const Engine::FileWriteResult replaced = WriteFileDurably(blocked, Bytes("data"));
    EXPECT_FALSE(replaced.ok);
    EXPECT_NE(replaced.error.find("Could not replace"), std::string::npos) << replaced.error;
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_FALSE(fs::exists(DurableTempPath(blocked)));

    // The parent folder is not created at this level, so the write fails; RunFileWriteJob is the
    // call that makes missing folders.
    const Engine::FileWriteResult nofolder =
        WriteFileDurably(dir.path() / "missing" / "a.bin", Bytes("x"));
    EXPECT_FALSE(nofolder.ok);
    EXPECT_NE(nofolder.error.find("Could not create"), std::string::npos) << nofolder.error;
}

TEST(DurableFile, CopyReplacesTheDestinationAndReportsAMissingSource) {
    ::Test::TempDir dir;
    const fs::path from = dir.path() / "from";
    const fs::path to = dir.path() / "to";
    std::ofstream(from, std::ios::binary) << std::string(40000, 'z');
    std::ofstream(to) << "old";
    // The copy reports through its return value: an empty string means success, other text is the
    // reason it failed.
    EXPECT_EQ(CopyFileDurably(from, to), "");
    EXPECT_EQ(ReadAll(to), std::string(40000, 'z'));

    const std::string why = CopyFileDurably(dir.path() / "nothing", to);
    EXPECT_NE(why.find("Could not open"), std::string::npos) << why;
    EXPECT_EQ(ReadAll(to), std::string(40000, 'z'));
}

TEST(DurableFile, ALinkPlantedAtTheTemporaryPathIsNeverWrittenThrough) {
    ::Test::TempDir dir;
    const fs::path target = dir.path() / "a.bin";
    const fs::path victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "someone else's file";
    // Opening this path for writing would follow the link into the victim, and renaming the link
    // itself would leave the target as a link. Both outcomes are ruled out below.
    fs::create_symlink(victim, DurableTempPath(target));
    ASSERT_TRUE(WriteFileDurably(target, Bytes("whole")).ok);
    EXPECT_EQ(ReadAll(target), "whole");
    EXPECT_EQ(ReadAll(victim), "someone else's file");
    EXPECT_FALSE(fs::is_symlink(target));
}
