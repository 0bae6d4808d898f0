/*
 * Tests the key-value store kept in one JSON file. Values live in memory, Save submits the whole
 * file to the platform's writer, and a new store on the same path reads it back, so the tests wait
 * for the writer between the two. Much of the code deals with bad files: a damaged or missing one
 * is answered from the backup beside it if that is whole, and an unreadable one blocks saving. The
 * last test checks that the platform's default store moves with the data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/platform/platform.h"
#include "tests/support/manual_file_writer.h"
#include "tests/support/test_world.h"
#include "tests/support/unprivileged_user.h"

namespace fs = std::filesystem;
using Engine::FileKeyValueStore;

TEST(FileKeyValueStore, KeepsStringsAndIntsApart) {
    ::Test::TestWorld tw;
    FileKeyValueStore store(tw.dataDir() / "kv.json");
    EXPECT_FALSE(store.HasKey("a"));
    // A missing key gives the caller's fallback.
    EXPECT_EQ(store.GetInt("a", 7), 7);
    EXPECT_EQ(store.GetString("a", "none"), "none");
    store.SetInt("a", -5);
    store.SetString("b", "hello");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), -5);
    // The key exists but holds an int, so asking for text gives the fallback; values are not
    // converted from one kind to the other.
    EXPECT_EQ(store.GetString("a", "fb"), "fb");
    EXPECT_EQ(store.GetInt("b", 3), 3);
    // A key has one value of one kind, so storing text replaces the int.
    store.SetString("a", "now text");
    EXPECT_EQ(store.GetString("a"), "now text");
    store.DeleteKey("a");
    // Deleting a key that is not there does nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
}

TEST(FileKeyValueStore, SavedValuesAreThereForTheNextRun) {
    ::Test::TestWorld tw;
    // The folder "sub" does not exist yet; saving has to make it.
    const fs::path file = tw.dataDir() / "sub" / "kv.json";
    {
        FileKeyValueStore store(file);
        store.SetInt("count", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int
        // cannot be spelled as a plain negated literal.
        store.SetInt("neg", -2147483647 - 1);
        store.SetString("name", "Ünïcödé \"quoted\"");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        store.Save();
        // Save only queues the write. Without this wait the next store could read the path before
        // the file is there.
        Engine::Platform::fileWriter().WaitIdle();
    }
    FileKeyValueStore again(file);
    EXPECT_EQ(again.GetInt("count"), 2147483647);
    EXPECT_EQ(again.GetInt("neg"), -2147483647 - 1);
    EXPECT_EQ(again.GetString("name"), "Ünïcödé \"quoted\"");
    EXPECT_FALSE(again.HasKey("gone"));
}

TEST(FileKeyValueStore, UnsavedChangesAreNotWritten) {
    ::Test::TestWorld tw;
    const fs::path file = tw.dataDir() / "kv.json";
    {
        FileKeyValueStore store(file);
        // The store's destructor does not save, unlike the notification service, which submits its
        // changes when destroyed.
        store.SetInt("a", 1);
    }
    // Waiting first rules out that the file is missing merely because a write is still queued.
    Engine::Platform::fileWriter().WaitIdle();
    EXPECT_FALSE(fs::exists(file));
}

TEST(FileKeyValueStore, ADamagedFileIsLoggedAndReadAsEmpty) {
    // The last text is given its length, since a plain literal of zero bytes would become an empty
    // string and repeat the case above it.
    const std::vector<std::string> damaged = {
        "{\"a\": 1",  // cut off
        "[1, 2, 3]",  // not an object
        "",           // empty
        std::string("\0\0\0\0", 4),
    };
    // A new world for each text brings an empty folder and an empty log, so an error logged for
    // one case cannot satisfy the next.
    for (const std::string& text : damaged) {
        ::Test::TestWorld tw;
        const fs::path file = tw.dataDir() / "kv.json";
        std::ofstream(file, std::ios::binary) << text;
        FileKeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "is damaged")) << text;
        // It stays usable and its next save replaces the damaged file.
        store.SetInt("a", 4);
        store.Save();
        Engine::Platform::fileWriter().WaitIdle();
        EXPECT_EQ(FileKeyValueStore(file).GetInt("a"), 4);
    }
}

namespace {
// Compares files as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(FileKeyValueStore, EachSaveKeepsThePreviousFileAsTheBackup) {
    ::Test::TestWorld tw;
    const fs::path file = tw.dataDir() / "kv.json";
    FileKeyValueStore store(file);
    store.SetInt("a", 1);
    store.Save();
    Engine::Platform::fileWriter().WaitIdle();
    const std::string first = ReadText(file);
    // The first save has no earlier file to keep, so no backup appears yet.
    EXPECT_FALSE(fs::exists(store.backupFile()));
    store.SetInt("a", 2);
    store.Save();
    Engine::Platform::fileWriter().WaitIdle();
    // The backup is the previous file byte for byte, one save behind the current one.
    EXPECT_EQ(ReadText(store.backupFile()), first);
    EXPECT_EQ(FileKeyValueStore(file).GetInt("a"), 2);
}

TEST(FileKeyValueStore, ADamagedOrMissingFileIsAnsweredFromAWholeBackupWhichItNeverReplaces) {
    // Three ways to lose the main file: cut-off JSON, 2 MiB of blanks (2 << 20 bytes), and no file
    // at all.
    const std::optional<std::string> files[] = {"{\"a\": 1", std::string(2 << 20, ' '),
                                                std::nullopt};
    for (const auto& text : files) {
        ::Test::TestWorld tw;
        const fs::path file = tw.dataDir() / "kv.json";
        const fs::path backup = tw.dataDir() / "kv.json1";
        if (text) std::ofstream(file, std::ios::binary) << *text;
        std::ofstream(backup) << R"({"a": 7, "language": "English"})";
        FileKeyValueStore store(file);
        EXPECT_EQ(store.GetInt("a"), 7);
        EXPECT_EQ(store.GetString("language"), "English");
        // Falling back is logged as exactly one error, even when the file is simply missing.
        EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 1u);
        store.SetInt("a", 8);
        store.Save();
        Engine::Platform::fileWriter().WaitIdle();
        EXPECT_EQ(FileKeyValueStore(file).GetInt("a"), 8);
        // The save replaces the main file but leaves the backup's text as it was. Copying the
        // damaged file over it would destroy the one whole version.
        EXPECT_EQ(ReadText(backup), R"({"a": 7, "language": "English"})");
    }
}

TEST(FileKeyValueStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    ::Test::TestWorld tw;
    const fs::path file = tw.dataDir() / "kv.json";
    std::ofstream(file) << R"({"a": 7})";
    // The superuser can read a file whatever its mode, so the store is also opened as an
    // unprivileged user below; otherwise the read would succeed when the tests run as root.
    fs::permissions(file, fs::perms::none);
    ::Test::UnprivilegedUser::OpenFolder(tw.dataDir());
    {
        ::Test::UnprivilegedUser user;
        FileKeyValueStore store(file);
        // The file may hold good data that cannot be seen right now, so saving is switched off.
        // Writing the 1 set below would lose the stored 7.
        EXPECT_FALSE(store.writable());
        EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "cannot be read"));
        store.SetInt("a", 1);
        store.Save();
        Engine::Platform::fileWriter().WaitIdle();
    }
    // Gives the owner access again so the test can read the contents back.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(file), R"({"a": 7})");
}

TEST(FileKeyValueStore, ValuesOfOtherKindsAreSkippedWithAWarning) {
    ::Test::TestWorld tw;
    const fs::path file = tw.dataDir() / "kv.json";
    // The value 4294967296 does not fit an int, 1.5 is not whole and a list is neither kind. These
    // three are left out with a warning each, and the good values beside them still load.
    std::ofstream(file) << R"({"ok": 3, "big": 4294967296, "real": 1.5, "list": [1], "s": "t"})";
    FileKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("ok"), 3);
    EXPECT_EQ(store.GetString("s"), "t");
    for (const char* key : {"big", "real", "list"}) EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Warning), 3u);
}

TEST(FileKeyValueStore, AFailedSaveIsLoggedAtTheNextSave) {
    ::Test::TestWorld tw;
    ::Test::ManualFileWriter writer;
    FileKeyValueStore store(tw.dataDir() / "kv.json");
    store.SetInt("a", 1);
    store.Save();
    ASSERT_EQ(writer.pending(), 1u);
    // Save has returned long before the write ends, so it cannot report its own failure. The next
    // Save looks at the earlier result and logs it.
    writer.FailNext("no space left");
    store.Save();
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "no space left"));
}

TEST(Platform, TheDefaultStoreFollowsTheDataFolder) {
    ::Test::TestWorld first;
    Engine::Platform::keyValueStore().SetString("who", "first");
    Engine::Platform::keyValueStore().Save();
    Engine::Platform::fileWriter().WaitIdle();
    EXPECT_TRUE(fs::exists(first.dataDir() / FileKeyValueStore::FILE_NAME));
    {
        ::Test::TestWorld second;
        // The second world has its own data folder, so the default store must no longer answer
        // from the first one.
        EXPECT_FALSE(Engine::Platform::keyValueStore().HasKey("who"));
    }
    // Pointing the path back to the first folder makes the default store read that folder's file
    // again, where the value was saved.
    Engine::Application::SetPersistentDataPath(first.dataDir());
    EXPECT_EQ(Engine::Platform::keyValueStore().GetString("who"), "first");
}
