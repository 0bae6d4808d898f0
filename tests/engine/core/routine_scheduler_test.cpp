/*
 * Tests the routine scheduler directly, with the fixture playing the part of the frame loop.
 * Coroutines write to a journal when resumed, so its contents show which pass and which frame let
 * each wait go. A routine runs up to its first wait inside Start, and later steps happen only
 * through Run.
 */
#include "engine/core/routine_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// The label is taken by value so that the coroutine keeps its own copy after the call returns. The
// journal is a reference and must outlive the routine.
Routine Frames(Journal& j, int n, std::string label) {
    for (int i = 0; i < n; ++i) {
        co_await NextFrame();
        j.push_back(label + std::to_string(i));
    }
}

Routine AtEndOfFrame(Journal& j) {
    co_await EndOfFrame();
    j.push_back("end");
}

// The scheduler on its own, with no world: a frame is the time's frame count moving on and the
// two passes the frame loop makes.
class RoutineSchedulerTest : public ::testing::Test {
  protected:
    // The count must move before the passes, since a next-frame wait is due only once the frame
    // number has changed. Run(false) serves those waits and Run(true) the end-of-frame ones.
    void Frame() {
        ++time.frameCount;
        routines.Run(false);
        routines.Run(true);
    }
    // Declared before the scheduler, which is constructed from it.
    TimeState time;
    RoutineScheduler routines{time};
    Journal j;
};

TEST_F(RoutineSchedulerTest, ResumesEachWaitInItsPassAndFromTheNextFrameOn) {
    const RoutineHandle frames = routines.Start(Frames(j, 2, "f"), nullptr);
    routines.Start(AtEndOfFrame(j), nullptr);
    // No frame count change here: both passes run within the frame the routines were started in.
    routines.Run(false);
    EXPECT_TRUE(j.empty()) << "a routine started this frame waits for the next";
    routines.Run(true);
    EXPECT_EQ(j, Journal{"end"}) << "but the end of this frame comes first";
    Frame();
    Frame();
    EXPECT_EQ(j, (Journal{"end", "f0", "f1"}));
    EXPECT_FALSE(routines.IsRunning(frames));
    EXPECT_EQ(routines.activeCount(), 0u);
}

TEST_F(RoutineSchedulerTest, StopsByHandleAndByOwner) {
    // Belongs to no node. It serves only as the owner that groups "b" and "c".
    Component owner;
    const RoutineHandle a = routines.Start(Frames(j, 5, "a"), nullptr);
    routines.Start(Frames(j, 5, "b"), &owner);
    routines.Start(Frames(j, 5, "c"), &owner);
    Frame();
    // "a" was started without an owner, so it is stopped by its handle, and the other two through
    // their owner.
    routines.Stop(a);
    routines.StopAllOf(&owner);
    EXPECT_EQ(routines.activeCount(), 0u);
    Frame();
    EXPECT_EQ(j, (Journal{"a0", "b0", "c0"}));
    const RoutineHandle next = routines.Start(Frames(j, 1, "d"), nullptr);
    EXPECT_NE(next, a) << "a new routine gets a new handle";
    EXPECT_TRUE(routines.IsRunning(next));
    EXPECT_FALSE(routines.IsRunning(a));
}

}  // namespace
