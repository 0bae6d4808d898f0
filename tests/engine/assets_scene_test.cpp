/*
 * Drives SceneManager with scene files, each an array of root nodes. A background load is stepped
 * frame by frame to check its progress, the hold before activation and the end of its World
 * halfway through. The synchronous load is checked on good and faulty files and from inside a
 * component's Update. Probe components count their Awake calls, which shows when a loaded scene
 * comes alive.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "tests/support/asset_dir.h"

using namespace Engine;

namespace {

// The count is static because a test has no pointer to the nodes of a scene still being built;
// SetUp resets it for each test. otherAtAwake records whether the reference was already wired when
// Awake ran.
class Probe : public Component {
  public:
    static inline int awakes = 0;
    Ref<Node> other;
    bool otherAtAwake = false;
    void Awake() override {
        ++awakes;
        otherAtAwake = static_cast<bool>(other);
    }
};
const auto probeType = Reflect::Component<Probe>("SceneProbe").Field("other", &Probe::other);

// A scene of two roots; the first holds `extra` plain children, so building takes frames.
std::string SceneText(int extra) {
    // The comma goes before each child but the first, since JSON allows none at the end. The two
    // roots refer to each other, one by absolute and one by relative path, so whichever is built
    // first, its reference can be resolved only once both exist.
    std::string children;
    for (int i = 0; i < extra; ++i) children += std::string(i ? "," : "") + R"({"name": "C"})";
    return R"([{"name": "Level", "components": [{"type": "SceneProbe", "other": {"ref": "/Camera"}}],
                "children": [)" +
           children + R"(]},
               {"name": "Camera", "position": [0, 5, -10],
                "components": [{"type": "SceneProbe", "other": {"ref": "../Level"}}]}])";
}

class AssetsScene : public ::testing::Test {
  protected:
    void SetUp() override { Probe::awakes = 0; }
    ::Test::TestWorld tw_;
    ::Test::AssetDir assets_;
};

}  // namespace

TEST_F(AssetsScene, BackgroundLoadRisesOverFramesAndWaitsForActivation) {
    assets_.Write("Scenes/GameScene.json", SceneText(300));
    World& world = tw_.world();
    Node* keeper = world.CreateNode("Managers");
    // Moves this node out of reach of the scene swap; the loading screen node below stays in the
    // old scene and must vanish with it.
    world.DontDestroyOnLoad(keeper);
    Ref<Node> old(world.CreateNode("Loading Screen"));

    auto op = SceneManager::LoadSceneAsync("GameScene");
    // Set before the first step, so the load stops at 0.9 and waits instead of swapping scenes as
    // soon as it is ready.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    std::vector<float> seen;
    // The cap of 30 frames makes a stalled load fail the assertion below instead of looping
    // forever.
    for (int frame = 0; frame < 30 && op->progress() < 0.9f; ++frame) {
        tw_.Step();
        seen.push_back(op->progress());
    }
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);
    // Two roots and 300 children make 302 nodes, which at 64 a frame need 5 frames; reading the
    // file takes at least one more.
    EXPECT_GE(seen.size(), 6u);  // read, parse, describe, then 301+ nodes at 64 a frame
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front(), 0.9f);

    tw_.Step(5);  // held back
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(old);
    EXPECT_EQ(Probe::awakes, 0);  // nothing in the new scene woke yet

    op->allowSceneActivation = true;
    tw_.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world.activeScene().name(), "GameScene");
    ASSERT_EQ(world.activeScene().rootCount(), 2u);
    EXPECT_FALSE(old);
    EXPECT_EQ(world.dontDestroyOnLoadScene().Find("Managers"), keeper);
    Node* level = world.activeScene().Find("Level");
    Node* camera = world.activeScene().Find("Camera");
    ASSERT_TRUE(level && camera);
    EXPECT_EQ(level->name(), "Level");  // scene roots keep their names
    EXPECT_EQ(level->childCount(), 300u);
    EXPECT_EQ(camera->position(), Vector3(0, 5, -10));
    // One for the Probe on each root.
    EXPECT_EQ(Probe::awakes, 2);
    EXPECT_EQ(level->GetComponent<Probe>()->other.Get(), camera);
    EXPECT_EQ(camera->GetComponent<Probe>()->other.Get(), level);
    EXPECT_TRUE(camera->GetComponent<Probe>()->otherAtAwake);
}

TEST_F(AssetsScene, SynchronousLoadReplacesTheActiveScene) {
    assets_.Write("Scenes/StartupScene.json", SceneText(3));
    Ref<Node> old(tw_.world().CreateNode("Old"));
    // The swap is complete when the call returns, so no Step comes before the checks.
    ASSERT_TRUE(SceneManager::LoadScene("StartupScene"));
    EXPECT_EQ(tw_.world().activeScene().name(), "StartupScene");
    EXPECT_FALSE(old);
    EXPECT_EQ(Probe::awakes, 2);
    EXPECT_TRUE(tw_.world().activeScene().Find("Level")->activeInHierarchy());
}

// Each file goes through both the background and the synchronous load. Progress must stay under
// 0.9, the value that means ready to activate. The surviving old node and the zero wake-ups show
// that no part of a faulty scene got in.
TEST_F(AssetsScene, FaultyScenesFailAndLeaveTheActiveSceneAlone) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* message;
    };
    const Case cases[] = {
        {"Missing", nullptr, R"(Asset "Scenes/Missing.json" not found)"},
        {"Broken", "[{", R"(Bad asset "Scenes/Broken.json": [json.exception.parse_error)"},
        {"Object", R"({"name": "A"})",
         R"(Bad asset "Scenes/Object.json": a scene is an array of root nodes)"},
        {"Unknown",
         R"([{"name": "A"}, {"name": "B", "children": [{"name": "C", "components": [{"type": "Radar"}]}]}])",
         R"(Bad asset "Scenes/Unknown.json", node "B/C", field "components[0]": unknown component type "Radar")"},
        {"Dangling",
         R"([{"name": "A", "components": [{"type": "SceneProbe", "other": {"ref": "/Nobody"}}]}])",
         R"(Bad asset "Scenes/Dangling.json", node "A", field "SceneProbe.other": reference "/Nobody" names no node)"},
    };
    Ref<Node> old(tw_.world().CreateNode("Old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) assets_.Write(std::string("Scenes/") + c.name + ".json", c.text);
        tw_.log().Clear();
        auto op = SceneManager::LoadSceneAsync(c.name);
        EXPECT_TRUE(tw_.StepUntil([&] { return op->isDone(); }, 1.0));
        EXPECT_TRUE(op->failed());
        EXPECT_LT(op->progress(), 0.9f);
        EXPECT_TRUE(tw_.log().Contains(LogLevel::Error, c.message));
        EXPECT_FALSE(SceneManager::LoadScene(c.name));
    }
    EXPECT_TRUE(old);
    EXPECT_EQ(Probe::awakes, 0);
}

TEST_F(AssetsScene, AWorldEndingMidLoadLeavesNothingBehind) {
    assets_.Write("Scenes/GameScene.json", SceneText(200));
    std::shared_ptr<AsyncOperation> op;
    {
        // The load started here is advanced by this World, which is destroyed at the closing brace
        // with only part of the nodes built. The operation is held outside, so it outlives the
        // World and must then report that it is not done.
        World inner;
        op = SceneManager::LoadSceneAsync("GameScene");
        inner.StepFrames(5);  // part of the nodes built
        EXPECT_GT(op->progress(), 0.3f);
        EXPECT_LT(op->progress(), 0.9f);
    }
    EXPECT_FALSE(op->isDone());
    op.reset();
    EXPECT_EQ(Probe::awakes, 0);
}

namespace {
// Loads another scene from its own Update and keeps using itself afterwards.
class SceneSwitcher : public Component {
  public:
    static inline bool loaded = false;
    int updates = 0;
    void Update() override {
        if (updates++ == 0) loaded = SceneManager::LoadScene("Next");
        // Writes to the component's own member after the load call. Had the swap destroyed the
        // component at once, this would touch freed memory.
        label = "after the load";
    }
    std::string label;
};
}  // namespace

TEST_F(AssetsScene, ALoadFromInsideAFrameWaitsForASafePoint) {
    assets_.Write("Scenes/Next.json", SceneText(2));
    Node* holder = tw_.world().CreateNode("Menu");
    // Held through a Ref, which turns false when the component is destroyed; a raw pointer could
    // not be tested afterwards.
    Ref<SceneSwitcher> switcher(holder->AddComponent<SceneSwitcher>());
    tw_.Step();
    EXPECT_TRUE(SceneSwitcher::loaded);
    EXPECT_FALSE(switcher);  // its scene was replaced once its Update had returned
    EXPECT_EQ(tw_.world().activeScene().name(), "Next");
    EXPECT_EQ(Probe::awakes, 2);
}
