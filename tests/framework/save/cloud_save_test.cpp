// A registered cloud provider: GameSave sends checks, loads and deletes to it while it is
// available, saves to it and the local queue, and start-up fetches from it and waits for it.
#include "framework/core/events/event_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "tests/framework/save/save_fixture.h"
#include "tests/framework/save/test_cloud_provider.h"

// Adding the component to a node is what registers the provider, and it stays a raw pointer owned
// by that node. The base fixture is built first, so the world and the started save queue already
// exist here. A test that destroys the node must set the pointer to null.
class CloudSaveTest : public SaveFixture {
  protected:
    CloudSaveTest() { cloud = tw.world().CreateNode("Cloud")->AddComponent<TestCloudProvider>(); }
    TestCloudProvider* cloud;
};

TEST_F(CloudSaveTest, AnAvailableProviderAnswersChecksLoadsAndDeletes) {
    EXPECT_EQ(CloudSaveManagerBase::instance.Get(), cloud);
    WriteFileBytes(SavePath("gems.bin"), IntRecord(1));  // a local file the provider overrides
    // The two copies differ in version and value, so the reads below show which source answered: 2
    // and 42 from the provider, 1 and 1 from disk.
    cloud->files["gems.bin"] = IntRecord(42, 2);
    cloud->files["only-cloud.bin"] = IntRecord(3);
    EXPECT_TRUE(GameSave::Exists("only-cloud.bin"));
    GameSave load(GameSave::Type::READ, -1);
    load.Load("gems.bin");
    EXPECT_EQ(load.GetVersion(), 2);
    EXPECT_EQ(load.ReadInt(0), 42);

    GameSave::Delete("gems.bin");
    EXPECT_FALSE(cloud->files.count("gems.bin"));
    EXPECT_TRUE(std::filesystem::exists(SavePath("gems.bin")));  // the local file is left alone
}

TEST_F(CloudSaveTest, SavesGoToTheProviderAndToTheLocalFiles) {
    SaveInt("score.bin", 8);
    // The provider holds the record as soon as Save returns, before a frame has run. The local
    // copy still needs a frame to be submitted and a completed write to land.
    EXPECT_EQ(cloud->files["score.bin"], IntRecord(8));
    tw.Step();
    writer.CompleteAll();
    EXPECT_EQ(ReadFileBytes(SavePath("score.bin")), IntRecord(8));
}

TEST_F(CloudSaveTest, AnUnavailableOrDestroyedProviderLeavesEverythingLocal) {
    WriteFileBytes(SavePath("gems.bin"), IntRecord(1));
    cloud->files["gems.bin"] = IntRecord(42);
    cloud->available = false;
    GameSave load(GameSave::Type::READ, -1);
    load.Load("gems.bin");
    EXPECT_EQ(load.ReadInt(0), 1);
    SaveInt("score.bin", 8);
    // Checking the answers alone would not show that the provider was left out; the empty call
    // list does, for the load and the save.
    EXPECT_TRUE(cloud->calls.empty());

    // Made available again first, so that only the destruction can explain the local answer below.
    cloud->available = true;
    Engine::Destroy(cloud->node());
    cloud = nullptr;
    tw.Step();
    GameSave again(GameSave::Type::READ, -1);
    again.Load("gems.bin");
    EXPECT_EQ(again.ReadInt(0), 1);
}

TEST_F(CloudSaveTest, StartUpFetchesEverythingAndWaitsForTheFirstFetch) {
    Engine::Node* managers = tw.world().CreateNode("Startup");
    managers->AddComponent<EventManager>();
    auto* resources = managers->AddComponent<ResourceManager>();
    bool ran = false;
    resources->AddToLoadingQueue([&] { ran = true; }, "Item");
    tw.Step();
    resources->ProcessLoadingQueue();
    tw.Step(10);
    // One fetch in ten frames: the start-up does not ask again while it waits. The queued item has
    // run by now, so the fetch is all that holds loading back.
    EXPECT_EQ(cloud->calls, (std::vector<std::string>{"LoadAll(false)"}));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(resources->IsLoadingDone());
    cloud->fetched = true;
    tw.Step(2);
    EXPECT_TRUE(resources->IsLoadingDone());
}

TEST_F(CloudSaveTest, StartUpDoesNotWaitForAProviderThatWentAway) {
    auto* resources = tw.world().CreateNode("Startup")->AddComponent<ResourceManager>();
    tw.Step();
    resources->ProcessLoadingQueue();
    tw.Step(3);
    EXPECT_FALSE(resources->IsLoadingDone());
    // The provider never reports a finished fetch in this test, so its removal is the only thing
    // that can end the wait.
    Engine::Destroy(cloud->node());
    tw.Step(2);
    EXPECT_TRUE(resources->IsLoadingDone());
}
