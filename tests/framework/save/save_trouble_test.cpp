// The save queue on the ways out of the game (background, quit) and on a data folder that
// cannot be written: every good file stays as it was, one error is logged, the player is told
// once.
#include <sys/stat.h>

#include <algorithm>

#include "engine/platform/platform.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/ui/ui_manager_base.h"
#include "tests/framework/save/save_fixture.h"
#include "tests/support/unprivileged_user.h"

namespace {

using Engine::LogLevel;

// Stands in for the game's UI: it registers the message method under its name and records each
// text, so a test can count what the player was told.
class MessagesUiManager : public UiManagerBase {
  public:
    std::vector<std::string> shown;

  protected:
    void Init() override {
        RegisterMethod<std::string>("ShowMessage",
                                    [this](const std::string& text) { shown.push_back(text); });
    }
};

// The real background writer, as the game runs it.
class SaveTroubleTest : public ::testing::Test {
  protected:
    // No manual writer is installed, so writes land on another thread. A test must flush or wait
    // for the writer before it looks at a file.
    SaveTroubleTest() {
        manager = tw.world().CreateNode("Managers")->AddComponent<Internal::GameSaveManager>();
        tw.Step();
    }
    std::filesystem::path SavePath(const std::string& name) const {
        return tw.dataDir() / "Saves" / name;
    }
    static void SaveInt(const std::string& name, int32_t value) {
        GameSave save(GameSave::Type::WRITE, 1);
        save.WriteInt(value);
        save.Save(name);
    }
    static Bytes IntRecord(int32_t value) {
        GameSave save(GameSave::Type::WRITE, 1);
        save.WriteInt(value);
        return save.bytes();
    }
    // Counts entries by the start of their message, since the rest may carry details such as a
    // path or a system error.
    size_t Logged(std::string_view start) {
        return static_cast<size_t>(std::ranges::count_if(
            tw.log().entries, [&](const auto& e) { return e.message.starts_with(start); }));
    }

    ::Test::TestWorld tw;
    Internal::GameSaveManager* manager = nullptr;
};

TEST_F(SaveTroubleTest, QuittingWritesEverythingStillQueued) {
    SaveInt("gems.bin", 7);
    SaveInt("progress.bin", 2);
    // No frame runs: the run ends right after the saves were asked for.
    EXPECT_TRUE(manager->Flush(Internal::GameSaveManager::QUIT_FLUSH_LIMIT));
    // Read without waiting for the writer: a flush that returns true has already put the files on
    // disk, which a quitting game depends on as no frame follows.
    EXPECT_EQ(ReadFileBytes(SavePath("gems.bin")), IntRecord(7));
    EXPECT_EQ(ReadFileBytes(SavePath("progress.bin")), IntRecord(2));
    EXPECT_TRUE(manager->queue().empty());
}

// Pausing may be the last thing the game gets to do, so the queue is emptied inside the call and
// does not wait for a frame.
TEST_F(SaveTroubleTest, GoingToTheBackgroundHandsEveryQueuedFileToTheWriter) {
    SaveInt("gems.bin", 7);
    SaveInt("score.bin", 3);
    Engine::Application::SetPaused(true);
    EXPECT_TRUE(manager->queue().empty());
    // Pausing only hands the files over, unlike a flush, so the test has to wait before it reads
    // them.
    Engine::Platform::fileWriter().WaitIdle();
    EXPECT_EQ(ReadFileBytes(SavePath("gems.bin")), IntRecord(7));
    EXPECT_EQ(ReadFileBytes(SavePath("score.bin")), IntRecord(3));
    // The paused state belongs to the application and not to this fixture, so it is put back for
    // the tests that follow.
    Engine::Application::SetPaused(false);
}

TEST_F(SaveTroubleTest, AReadOnlyFolderKeepsEveryFileLogsOnceAndTellsThePlayerOnce) {
    manager->node()->AddComponent<EventManager>();
    auto* ui = tw.world().CreateNode("Canvas")->AddComponent<MessagesUiManager>();
    // Both files must be in place before the folder loses its write permission. Their values
    // differ, so a backup refreshed by mistake would show as 40.
    WriteFileBytes(SavePath("gems.bin"), IntRecord(40));
    WriteFileBytes(SavePath("gems.bin1"), IntRecord(39));
    ::chmod(SavePath("").c_str(), 0555);
    ::Test::UnprivilegedUser::OpenFolder(tw.dataDir());
    {
        ::Test::UnprivilegedUser user;
        // Twelve saves in six rounds, with frames and finished writes between them, give the
        // failure many chances to be reported again. The run drops to an unprivileged user because
        // permission bits do not stop root.
        for (int i = 0; i < 6; ++i) {
            SaveInt("gems.bin", 41 + i);
            SaveInt("score.bin", i);
            tw.Step(30);
            Engine::Platform::fileWriter().WaitIdle();
        }
        // The quit path meets the same folder and must not log a second error or show a second
        // message.
        manager->Flush(Internal::GameSaveManager::QUIT_FLUSH_LIMIT);
        tw.Step(120);
    }
    ::chmod(SavePath("").c_str(), 0755);
    EXPECT_EQ(ReadFileBytes(SavePath("gems.bin")), IntRecord(40));
    EXPECT_EQ(ReadFileBytes(SavePath("gems.bin1")), IntRecord(39));
    EXPECT_FALSE(std::filesystem::exists(SavePath("score.bin")));
    EXPECT_TRUE(manager->CannotSave());
    EXPECT_EQ(Logged("Progress cannot be saved"), 1u);
    // The total matches the single line counted above, so no separate error was logged for each
    // file or backup.
    EXPECT_EQ(tw.log().Count(LogLevel::Error) + tw.log().Count(LogLevel::Exception), 1u);
    EXPECT_EQ(ui->shown, std::vector<std::string>{
                             std::string(Internal::GameSaveManager::CANNOT_SAVE_MESSAGE)});
}

}  // namespace
