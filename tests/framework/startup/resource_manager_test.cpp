/*
 * Checks how ResourceManager drains two queues: the loading queue, whose named items run by
 * priority and dependency once ProcessLoadingQueue is called, and the runtime queue, which runs
 * without that call and is emptied by the End event. The closures made by Item record their name
 * and the frame they ran on, so order and spacing can be read from the fixture's two vectors.
 * Throwing items, a dependency loop and an empty queue cover the edges.
 */
#include "framework/core/startup/resource_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/events/event_manager.h"
#include "tests/support/test_world.h"

namespace {

class ResourceManagerTest : public ::testing::Test {
  protected:
    ResourceManagerTest() {
        Engine::Node* managers = tw.world().CreateNode("Managers");
        managers->AddComponent<EventManager>();
        resources = managers->AddComponent<ResourceManager>();
    }
    ResourceManager::Action Item(std::string name) {
        return [this, name] {
            ran.push_back(name);
            frames.push_back(Engine::Time::frameCount());
        };
    }
    ::Test::TestWorld tw;
    ResourceManager* resources;
    std::vector<std::string> ran;
    // Filled in step with ran: frames[i] is the frame on which ran[i] executed.
    std::vector<int64_t> frames;
};

TEST_F(ResourceManagerTest, RunsByPriorityAndDependenciesOneItemEveryTwoFrames) {
    // Queued before the LevelManager item it depends on, yet it has to run after it.
    resources->AddToLoadingQueue(Item("Notifications"), "NotificationManager", {"LevelManager"});
    resources->AddToLoadingQueue(Item("Gems"), "GemManager");
    resources->AddToLoadingQueue(Item("Level"), "LevelManager");
    // No item carries the name NeverQueued. Orphan is still expected to run, last, so a dependency
    // that was not queued does not hold the queue up for good.
    resources->AddToLoadingQueue(Item("Orphan"), "Orphan", {"NeverQueued"});
    // The true flag puts Analytics ahead of the four items queued before it.
    resources->AddToLoadingQueue(Item("Analytics"), "Analytics", true);
    EXPECT_EQ(resources->GetLoadingProgress(), 0.0f);
    tw.Step();
    resources->ProcessLoadingQueue();
    std::vector<float> progress;
    // The limit of 20 steps keeps a stalled queue from looping forever; five items at two frames
    // each need about ten.
    for (int i = 0; i < 20 && !resources->IsLoadingDone(); ++i) {
        progress.push_back(resources->GetLoadingProgress());
        tw.Step();
    }
    EXPECT_TRUE(resources->IsLoadingDone());
    EXPECT_EQ(resources->GetLoadingProgress(), 1.0f);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"Analytics", "Gems", "Level", "Notifications", "Orphan"}));
    // Starts at 2 because the first item runs inside ProcessLoadingQueue and not in a step, so the
    // gap after it is left unchecked.
    for (size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 2) << i;
    ASSERT_GE(progress.size(), 5u);
    EXPECT_FLOAT_EQ(progress.front(), 0.2f);  // the first item ran as processing began
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);  // all five ran, the last wait not yet over
}

TEST_F(ResourceManagerTest, ThrowingItemIsLoggedAndCountedDone) {
    resources->AddToLoadingQueue([] { throw std::runtime_error("bad save"); }, "Broken");
    resources->AddToLoadingQueue(Item("After"), "After");
    resources->ProcessLoadingQueue();
    tw.StepUntil([&] { return resources->IsLoadingDone(); }, 1.0);
    // The exception ends only its own item: the one behind it still runs.
    EXPECT_EQ(ran, (std::vector<std::string>{"After"}));
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Exception, "bad save"));
}

TEST_F(ResourceManagerTest, DependencyLoopIsReportedEveryStepAndNeverCompletes) {
    // Each item waits for the other, so neither can become ready.
    resources->AddToLoadingQueue(Item("A"), "A", {"B"});
    resources->AddToLoadingQueue(Item("B"), "B", {"A"});
    resources->ProcessLoadingQueue();
    tw.Step(10);
    EXPECT_FALSE(resources->IsLoadingDone());
    EXPECT_TRUE(ran.empty());
    EXPECT_GE(tw.log().Count(Engine::LogLevel::Error), 5u);
    EXPECT_TRUE(tw.log().Contains(Engine::LogLevel::Error, "Loop dependecies detected!"));
}

TEST_F(ResourceManagerTest, EmptyQueueCompletes) {
    resources->ProcessLoadingQueue();
    EXPECT_TRUE(resources->IsLoadingDone());
    // With no items the progress reads 1, not the result of dividing zero by zero.
    EXPECT_EQ(resources->GetLoadingProgress(), 1.0f);
}

TEST_F(ResourceManagerTest, RuntimeQueueRunsOneItemPerTwoFramesAndEndDropsTheRest) {
    for (const char* name : {"a", "b", "c"}) resources->AddToRuntimeQueue(Item(name));
    resources->AddToRuntimeQueue([] { throw std::runtime_error("quiet"); });
    tw.Step(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(frames[1] - frames[0], 2);
    // End drops c and the throwing item behind it, so ten more steps add nothing to ran.
    EventManager::Call<Events::Core::End>();
    tw.Step(10);
    EXPECT_EQ(ran.size(), 2u);
    // This one does run, since d is behind it and gets its turn. Unlike in the loading queue, the
    // exception leaves no text in the log.
    resources->AddToRuntimeQueue([] { throw std::runtime_error("quiet"); });
    resources->AddToRuntimeQueue(Item("d"));
    tw.Step(6);
    EXPECT_EQ(ran.back(), "d");
    EXPECT_FALSE(tw.log().Contains("quiet"));
}

}  // namespace
