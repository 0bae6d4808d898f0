// The save queue: coalescing by name, the size limit, one write at a time off the main thread,
// the backup refreshed before each write, and failures that never stop the queue.
#include <algorithm>

#include "engine/platform/platform.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "tests/framework/save/save_fixture.h"

using Engine::LogLevel;

// The write in flight has already left the queue, so later saves wait behind it. Three saves of
// one name take one entry, which keeps the newest bytes.
TEST_F(SaveFixture, SavesOfAQueuedFileCoalesceWhileAnotherWriteIsInFlight) {
    SaveInt("score.bin", 1);
    tw.Step();
    ASSERT_TRUE(manager->writing());
    ASSERT_EQ(writer.pending(), 1u);  // score.bin is in flight
    SaveInt("gems.bin", 1);
    SaveInt("gems.bin", 2);
    SaveInt("gems.bin", 3);
    EXPECT_EQ(manager->queue().size(), 1u);
    // Frames alone do not move the queue on; the next write goes out only after the one in flight
    // completes.
    tw.Step(3);
    EXPECT_EQ(writer.pending(), 1u);  // still waiting for score.bin
    writer.CompleteNext();
    tw.Step();
    ASSERT_EQ(writer.pending(), 1u);
    EXPECT_EQ(writer.next().target, SavePath("gems.bin"));
    EXPECT_EQ(writer.next().data, IntRecord(3));
    writer.CompleteNext();
    tw.Step(2);
    // Four saves made two writes: the gems values 1 and 2 were replaced in the queue and never
    // reached the writer.
    EXPECT_EQ(writer.submittedCount(), 2u);
    EXPECT_EQ(ReadFileBytes(SavePath("gems.bin")), IntRecord(3));
}

TEST_F(SaveFixture, AQueuedFileKeepsItsPlaceWhenItsBytesAreReplaced) {
    // Occupies the writer, so the saves that follow stay in the queue where their order can be
    // inspected.
    SaveInt("busy.bin", 0);
    tw.Step();
    SaveInt("a.bin", 1);
    SaveInt("b.bin", 1);
    SaveInt("a.bin", 2);
    ASSERT_EQ(manager->queue().size(), 2u);
    EXPECT_EQ(manager->queue()[0].name, "a.bin");
    EXPECT_EQ(manager->queue()[0].data, IntRecord(2));
    EXPECT_EQ(manager->queue()[1].name, "b.bin");
}

TEST_F(SaveFixture, AFullQueueDropsANewNameButStillTakesNewBytesForAQueuedOne) {
    SaveInt("busy.bin", 0);
    tw.Step();
    // Fills the queue to its limit with file0 to file49. The busy file is in flight and takes no
    // place.
    for (int i = 0; i < 50; ++i) SaveInt("file" + std::to_string(i) + ".bin", i);
    ASSERT_EQ(manager->queue().size(), Internal::GameSaveManager::MAX_SAVE_QUEUE_SIZE);
    // The 51st name finds no room and is dropped, so file49 stays last. A name already queued
    // needs no new place, which is why file7 still takes its new value at index 7.
    SaveInt("file50.bin", 50);
    EXPECT_EQ(manager->queue().size(), 50u);
    EXPECT_EQ(manager->queue().back().name, "file49.bin");
    SaveInt("file7.bin", 700);
    EXPECT_EQ(manager->queue()[7].data, IntRecord(700));
    EXPECT_EQ(tw.log().entries.size(), 0u);

    writer.CompleteAll();
    // A frame hands out the next write and the completion lets the frame after it go on, so 50
    // files fit within 60 frames. The bound makes a stuck queue fail the checks below and not hang
    // the test.
    for (int frame = 0; frame < 60 && (writer.pending() || !manager->queue().empty()); ++frame) {
        tw.Step();
        writer.CompleteAll();
    }
    EXPECT_EQ(ReadFileBytes(SavePath("file7.bin")), IntRecord(700));
    EXPECT_EQ(ReadFileBytes(SavePath("file49.bin")), IntRecord(49));
    EXPECT_FALSE(std::filesystem::exists(SavePath("file50.bin")));
}

TEST_F(SaveFixture, OneWriteAtATimeAndSeveralInAFrameWhenTheyCompleteAtOnce) {
    SaveInt("a.bin", 1);
    SaveInt("b.bin", 1);
    SaveInt("c.bin", 1);
    tw.Step();
    // The first file was taken off the queue when it was submitted, which leaves two of the three
    // behind it.
    EXPECT_EQ(writer.pending(), 1u);
    EXPECT_EQ(manager->queue().size(), 2u);
    // Writes that are already done when polled let the routine go on within the frame.
    Engine::BackgroundFileWriter real;
    // Only later submissions go to the new writer. The first file was handed to the manual one, so
    // that one still has to complete it.
    Engine::Platform::SetFileWriter(&real);
    writer.CompleteNext();
    tw.Step();
    // Waiting before each frame means the write is finished when the routine polls it, so the
    // result does not depend on thread timing.
    real.WaitIdle();
    tw.Step();
    real.WaitIdle();
    tw.Step();
    // The local writer is destroyed at the end of this test, so the platform must stop pointing at
    // it first.
    Engine::Platform::SetFileWriter(&writer);
    EXPECT_TRUE(manager->queue().empty());
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        EXPECT_EQ(ReadFileBytes(SavePath(name)), IntRecord(1)) << name;
}

// The backup has the save's name with a 1 appended, and trails it by one save: after writing 3 the
// file holds 3 and the backup 2.
TEST_F(SaveFixture, TheBackupHoldsThePreviousContentsRefreshedBeforeEachWrite) {
    for (int value = 1; value <= 3; ++value) {
        SaveInt("progress.bin", value);
        tw.Step();
        writer.CompleteAll();
        tw.Step();
        EXPECT_EQ(ReadFileBytes(SavePath("progress.bin")), IntRecord(value));
        // The first save finds no earlier file, so there is nothing to back up.
        if (value == 1) {
            EXPECT_FALSE(std::filesystem::exists(SavePath("progress.bin1")));
        } else {
            EXPECT_EQ(ReadFileBytes(SavePath("progress.bin1")), IntRecord(value - 1));
        }
    }
    // The temporary file used on the way to the target is gone once the write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(Engine::DurableTempPath(SavePath("progress.bin"))));
}

TEST_F(SaveFixture, FailedBackupsAndWritesAreLoggedAndTheQueueGoesOn) {
    WriteFileBytes(SavePath("a.bin"), IntRecord(0));
    // A folder that is not empty sits where the backup belongs, so a file cannot take its place.
    std::filesystem::create_directories(SavePath("a.bin1") / "blocking");
    SaveInt("a.bin", 1);
    SaveInt("b.bin", 1);
    SaveInt("c.bin", 1);
    tw.Step();
    writer.CompleteNext();  // a.bin: its backup cannot be made, the write goes ahead
    tw.Step();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Could not back up \"a.bin\": "));
    EXPECT_EQ(ReadFileBytes(SavePath("a.bin")), IntRecord(1));
    // This failure is in the write itself, unlike the one above, which hit only the backup. The
    // file is not created, and the queue still moves on to the last one.
    writer.FailNext("Could not create \"b.bin.tmp\": No space left on device");
    tw.Step();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Exception, "No space left on device"));
    writer.CompleteNext();
    tw.Step();
    EXPECT_EQ(ReadFileBytes(SavePath("c.bin")), IntRecord(1));
    EXPECT_FALSE(std::filesystem::exists(SavePath("b.bin")));
}

// Value 5 has landed and value 6 is only queued, so the load gives 5. Code that needs its newest
// save back must wait for the write.
TEST_F(SaveFixture, ALoadSeesTheDiskNotTheQueue) {
    SaveInt("gems.bin", 5);
    tw.Step();
    writer.CompleteAll();
    SaveInt("gems.bin", 6);
    GameSave load(GameSave::Type::READ, -1);
    load.Load("gems.bin");
    EXPECT_EQ(load.ReadInt(0), 5);
}

// Builds its own world, because the save manager must find the resource manager when it starts;
// the fixture's manager has none and drains at once.
TEST(GameSaveManager, WithTheLoadingQueueSavesWaitForItsItem) {
    ::Test::TestWorld tw;
    ::Test::ManualFileWriter writer;
    Engine::Node* managers = tw.world().CreateNode("Managers");
    managers->AddComponent<EventManager>();
    auto* resources = managers->AddComponent<ResourceManager>();
    auto* saves = managers->AddComponent<Internal::GameSaveManager>();
    tw.Step();
    EXPECT_EQ(resources->PendingLoadingNames(), (std::vector<std::string>{"GameSaveManager"}));
    GameSave save(GameSave::Type::WRITE, 1);
    save.Save("early.bin");
    tw.Step(5);
    // The save is accepted and kept, but five frames submit nothing: draining begins only when the
    // loading queue reaches the manager's item.
    EXPECT_EQ(writer.submittedCount(), 0u);
    EXPECT_EQ(saves->queue().size(), 1u);
    resources->ProcessLoadingQueue();
    ASSERT_TRUE(tw.StepUntil([&] { return writer.submittedCount() == 1; }, 1.0));
    EXPECT_EQ(writer.next().target, tw.dataDir() / "Saves" / "early.bin");
}

// No manager exists in this world, so the save has nowhere to queue. The error names the file.
TEST(GameSaveManager, WithoutAQueueASaveIsLoggedNotLost) {
    ::Test::TestWorld tw;
    GameSave save(GameSave::Type::WRITE, 1);
    save.Save("orphan.bin");
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "\"orphan.bin\" was not written"));
}

// Many saves over many frames through the real worker thread, with writes in flight while new
// saves arrive: every request is either coalesced or written, and each file ends with its
// last record.
TEST(GameSaveManager, ASaveStormEndsWithTheLastRecordOfEveryFile) {
    ::Test::TestWorld tw;
    tw.world().CreateNode("Managers")->AddComponent<Internal::GameSaveManager>();
    tw.Step();
    // Eight names stay far below the queue limit, so none of these saves can be dropped for lack
    // of room.
    const int files = 8;
    for (int i = 0; i < 2000; ++i) {
        GameSave save(GameSave::Type::WRITE, 1);
        // The counter makes each record unique, and the string length varies from 0 to 299, so a
        // mix of old and new bytes would show when read back.
        save.WriteInt(i);
        save.WriteString(std::string(static_cast<size_t>(i % 300), 'x'));
        save.Save("storm" + std::to_string(i % files) + ".bin");
        // One frame for seven saves, so requests arrive faster than they can be written and have
        // to coalesce.
        if (i % 7 == 0) tw.Step();
    }
    auto* manager = Internal::GameSaveManager::instance.Get();
    // An empty queue is not enough: the last write has left it but may still be in flight, so both
    // are checked.
    for (int frame = 0; frame < 1000 && (!manager->queue().empty() || manager->writing());
         ++frame) {
        Engine::Platform::fileWriter().WaitIdle();
        tw.Step();
    }
    ASSERT_TRUE(manager->queue().empty() && !manager->writing());
    for (int f = 0; f < files; ++f) {
        // Since 2000 divides evenly by 8, the last eight saves, 1992 to 1999, go to files 0 to 7
        // in order. File 3 ends with 1995 and a string of 1995 % 300 = 195 bytes.
        const int last = 2000 - files + f;
        GameSave load(GameSave::Type::READ, -1);
        load.Load("storm" + std::to_string(f) + ".bin");
        EXPECT_EQ(load.ReadInt(-1), last);
        EXPECT_EQ(load.ReadString("?").size(), static_cast<size_t>(last % 300));
    }
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Exception), 0u);
}
