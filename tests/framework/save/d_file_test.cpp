/*
 * Checks the file helpers that turn a relative name into a path under one of two roots, the
 * read-only style asset folder and the writable data folder of the test world. The fixture points
 * the asset root at a temporary folder holding one three-byte asset and puts the old root back at
 * the end. The tests go from joining paths through reading, writing and deleting to copying an
 * asset across, which goes through the file writer and lands only when the test lets it. The last
 * one feeds in paths that must not reach either root.
 */
#include "framework/core/save/d_file.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_folder.h"
#include "engine/platform/platform.h"
#include "tests/framework/save/save_fixture.h"

using Utils::DFile;

namespace {

class DFileTest : public ::testing::Test {
  protected:
    // The asset root is shared by the whole process, so the old one is read here before the body
    // replaces it.
    DFileTest() : previousAssets(Engine::AssetFolder::root()) {
        Engine::AssetFolder::SetRoot(assets.path());
        WriteFileBytes(assets.path() / "Marquee" / "ad1.mp4", {1, 2, 3});
    }
    // Runs before the members are destroyed, so the root is switched back while the temporary
    // folder still exists.
    ~DFileTest() override { Engine::AssetFolder::SetRoot(previousAssets); }

    ::Test::TestWorld tw;
    ::Test::TempDir assets;
    std::filesystem::path previousAssets;
};

}  // namespace

TEST_F(DFileTest, PathsJoinTheFolderAndTheRelativePath) {
    EXPECT_EQ(DFile::GetStreamingDataPath("Marquee/ad1.mp4"),
              assets.path().string() + "/Marquee/ad1.mp4");
    EXPECT_EQ(DFile::GetPersistentDataPath("Screenshots/a.png"),
              tw.dataDir().string() + "/Screenshots/a.png");
}

// The existence check has a side effect that callers can lean on: it creates the missing parent
// folders, so a later write has somewhere to go. The file itself is not created.
TEST_F(DFileTest, CheckingAPersistentFileMakesTheFoldersOnTheWay) {
    EXPECT_FALSE(DFile::PersistentDataExists("SharePictures/Icon.jpg"));
    EXPECT_TRUE(std::filesystem::is_directory(tw.dataDir() / "SharePictures"));
    EXPECT_FALSE(DFile::PersistentDataExists("a/b/c.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(tw.dataDir() / "a" / "b"));
    EXPECT_FALSE(std::filesystem::exists(tw.dataDir() / "a" / "b" / "c.txt"));
}

TEST_F(DFileTest, PersistentFilesAreWrittenReadAndDeleted) {
    DFile::WritePersistentData("notes.bin", DFile::Bytes{9, 8});
    EXPECT_EQ(DFile::ReadPersistentData("notes.bin"), (DFile::Bytes{9, 8}));
    DFile::WritePersistentData("notes.bin", std::nullopt);  // no data: the file stays
    DFile::WritePersistentData("notes.bin", DFile::Bytes{7});
    // One byte after two reads back as exactly one, so a write replaces the whole file and leaves
    // no tail of the longer contents.
    EXPECT_EQ(DFile::ReadPersistentData("notes.bin"), (DFile::Bytes{7}));
    DFile::DeletePersistentData("notes.bin");
    EXPECT_FALSE(DFile::PersistentDataExists("notes.bin"));
    // A missing file reads as no value, which is distinct from an empty file, and logs an error.
    // The existence check above only answers false.
    EXPECT_EQ(DFile::ReadPersistentData("notes.bin"), std::nullopt);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "Could not read \"notes.bin\""));
}

TEST_F(DFileTest, AnAssetIsCopiedOnlyWhileThePersistentFileIsMissing) {
    EXPECT_TRUE(DFile::StreamingAssetExists("Marquee/ad1.mp4"));
    EXPECT_FALSE(DFile::StreamingAssetExists("Marquee/none.mp4"));
    // A folder does not count as an asset, even though the path exists.
    EXPECT_FALSE(DFile::StreamingAssetExists("Marquee"));
    // The copy is the writer's, off the frame.
    ::Test::ManualFileWriter writer;
    // The ticket is the caller's only way to learn when the copy has landed; until then the
    // persistent file does not exist.
    const Engine::WriteTicket copied =
        DFile::CopyFromStreamingToPersistent("Marquee/ad1.mp4", "Marquee/ad1.mp4");
    EXPECT_FALSE(DFile::PersistentDataExists("Marquee/ad1.mp4"));
    writer.CompleteAll();
    ASSERT_TRUE(copied.done());
    EXPECT_TRUE(copied.result().ok);
    EXPECT_EQ(DFile::ReadPersistentData("Marquee/ad1.mp4"), (DFile::Bytes{1, 2, 3}));
    // The asset now differs from the copy, so a second copy would show. Instead the ticket is
    // invalid, nothing is pending and the old three bytes remain.
    WriteFileBytes(assets.path() / "Marquee" / "ad1.mp4", {4});
    EXPECT_FALSE(
        DFile::CopyFromStreamingToPersistent("Marquee/ad1.mp4", "Marquee/ad1.mp4").valid());
    EXPECT_EQ(writer.pending(), 0u);
    EXPECT_EQ(DFile::ReadPersistentData("Marquee/ad1.mp4"), (DFile::Bytes{1, 2, 3}));
    // An unreadable asset writes nothing.
    EXPECT_FALSE(
        DFile::CopyFromStreamingToPersistent("Marquee/none.mp4", "Marquee/none.mp4").valid());
    EXPECT_FALSE(DFile::PersistentDataExists("Marquee/none.mp4"));
    EXPECT_EQ(DFile::ReadStreamingAsset("Marquee/none.mp4"), std::nullopt);
}

TEST_F(DFileTest, PathsThatCouldLeaveTheirFolderAreRefused) {
    WriteFileBytes(tw.dataDir() / "inside.bin", {1});
    // Parent steps at the start, an absolute path, parent steps that climb out from inside, a
    // backslash and an empty name. The third goes one folder down and two up, so it ends above the
    // root.
    for (const char* bad : {"../escape.bin", "/etc/passwd", "Marquee/../../x", "a\\b", ""}) {
        // Cleared for each path, so the refusal found below belongs to this path and not to the
        // one before.
        tw.log().Clear();
        DFile::WritePersistentData(bad, DFile::Bytes{1});
        EXPECT_FALSE(DFile::PersistentDataExists(bad)) << bad;
        EXPECT_EQ(DFile::ReadPersistentData(bad), std::nullopt) << bad;
        EXPECT_EQ(DFile::ReadStreamingAsset(bad), std::nullopt) << bad;
        EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "Refused file path")) << bad;
    }
    // The first bad path would have landed here, beside the data folder.
    EXPECT_FALSE(std::filesystem::exists(tw.dataDir().parent_path() / "escape.bin"));
}
