/*
 * Pins down the order and timing of component hooks as nodes are created, toggled, stepped and
 * destroyed. Recorder components append "label.Hook" to a shared journal, and the tests compare it
 * whole or filtered through Only. Awake and OnEnable run inside the call that adds or activates,
 * Start waits for the next frame, and destruction takes effect at the end of a frame. The journal
 * is declared before the world because components still write to it while the world is torn down.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace Engine;
using Test::Journal;
using ::Test::Only;
using Test::Recorder;

namespace {

TEST(Lifecycle, FirstFramesRunInEngineOrder) {
    Journal j;
    ::Test::TestWorld tw(0.02f);
    Node* n = tw.world().CreateNode("N");
    n->AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    // The frame time equals the 0.02 s fixed step, so each of the two frames holds exactly one
    // FixedUpdate. Start appears only in the first.
    tw.Step(2);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                          "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    tw.world().Destroy(n);
    // Destroy is deferred: the node still gets a full frame of hooks, and only then OnDisable and
    // OnDestroy.
    tw.Step();
    EXPECT_EQ(j,
              (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// A component that overrides no per-frame hook is left out of the frame passes, and still
// wakes, starts, and is enabled and disabled in order. One hook overridden anywhere between it
// and Component keeps it in.
TEST(Lifecycle, ComponentWithoutFrameHooksLeavesThePassesAndKeepsEveryOtherHook) {
    // Overrides every one-time hook but none that runs per frame, which is what keeps it out of
    // the frame passes.
    struct Quiet : Component {
        Quiet(Journal& j, std::string label) : journal(&j), label(std::move(label)) {}
        void Awake() override { Hear("Awake"); }
        void OnEnable() override { Hear("OnEnable"); }
        void Start() override { Hear("Start"); }
        void OnDisable() override { Hear("OnDisable"); }
        void OnDestroy() override { Hear("OnDestroy"); }
        void Hear(const char* hook) { journal->push_back(label + "." + hook); }
        Journal* journal;
        std::string label;
    };
    // Adds a single hook on top of Quiet. Its empty body does not matter: having the override is
    // enough to be in the passes.
    struct Paused final : Quiet {
        using Quiet::Quiet;
        void OnApplicationPause(bool) override {}
    };
    {
        Journal unused;  // outlives the world, which destroys the components
        ::Test::TestWorld tw;
        Node* n = tw.world().CreateNode("N");
        EXPECT_FALSE(n->AddComponent<Quiet>(unused, "q")->inFramePasses());
        EXPECT_TRUE(n->AddComponent<Paused>(unused, "p")->inFramePasses());
        EXPECT_TRUE(n->AddComponent<Recorder>(unused, "r")->inFramePasses());
    }
    Journal j;
    ::Test::TestWorld tw(0.02f);
    Node* n = tw.world().CreateNode("N");
    n->AddComponent<Quiet>(j, "q");
    n->AddComponent<Recorder>(j, "a");
    tw.Step(2);
    // Awake and OnEnable come in pairs as each component is added, while the Starts are gathered
    // at the first frame, q before a, ahead of any FixedUpdate. After that q is silent.
    EXPECT_EQ(j, (Journal{"q.Awake", "q.OnEnable", "a.Awake", "a.OnEnable", "q.Start", "a.Start",
                          "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                          "a.LateUpdate"}));
    j.clear();
    n->SetActive(false);
    n->SetActive(true);
    tw.world().Destroy(n);
    tw.Step();
    // Each transition visits the components in the order they were added. On destruction both are
    // disabled before either hears OnDestroy.
    EXPECT_EQ(Only(j, {"OnEnable", "OnDisable", "OnDestroy"}),
              (Journal{"q.OnDisable", "a.OnDisable", "q.OnEnable", "a.OnEnable", "q.OnDisable",
                       "a.OnDisable", "q.OnDestroy", "a.OnDestroy"}));
}

// A node whose components have nothing to do when it wakes or sleeps (a rectangle, an image)
// skips them, but not its children, nor what it gains later: a component with hooks, or a
// routine one of the plain components starts.
TEST(Lifecycle, NodeOfInertComponentsStillWakesWhatItGainsLater) {
    struct Plain : Component {
        // Counts the frames it is resumed in and never ends by itself. The counter is held by
        // reference, so it must outlive the routine.
        Routine Ticks(int& count) {
            for (;;) {
                co_await NextFrame();
                ++count;
            }
        }
    };
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    n->AddComponent<Plain>();
    tw.world().CreateNode("Child", n)->AddComponent<Recorder>(j, "child");
    tw.Step();  // Plain has started: from now it is inert
    n->SetActive(false);
    n->SetActive(true);
    n->AddComponent<Recorder>(j, "late");
    n->SetActive(false);
    n->SetActive(true);
    // The first child.OnEnable comes from adding the component, the next two entries from the
    // first toggle, which reaches the child although the node's own component is inert. Once
    // "late" is added, the second toggle visits it before the child, since a node's own components
    // go before its children.
    EXPECT_EQ(Only(j, {"OnEnable", "OnDisable"}),
              (Journal{"child.OnEnable", "child.OnDisable", "child.OnEnable", "late.OnEnable",
                       "late.OnDisable", "child.OnDisable", "late.OnEnable", "child.OnEnable"}));

    Node* m = tw.world().CreateNode("M");
    auto* plain = m->AddComponent<Plain>();
    tw.Step();
    m->SetActive(false);
    m->SetActive(true);
    int ticks = 0;
    // The routine runs up to its first wait at once, leaving the count at 0. The following step
    // resumes it and makes it 1.
    plain->StartRoutine(plain->Ticks(ticks));
    tw.Step();
    EXPECT_EQ(ticks, 1);
    // Deactivation must find and stop the routine even though Plain was inert before it started
    // one. Activating again does not bring it back, so two more frames leave the count at 1.
    m->SetActive(false);
    m->SetActive(true);
    tw.Step(2);
    EXPECT_EQ(ticks, 1);
}

TEST(Lifecycle, ComponentOnInactiveNodeWakesWhenActivated) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>(j, "a");
    // Stepping does not wake a component whose node is inactive. Even Awake is put off until the
    // activation below.
    tw.Step(3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(r->isActiveAndEnabled());
    n->SetActive(true);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    // Activation ran Awake and OnEnable on the spot, but Start still waits for a frame and comes
    // just before the first Update.
    tw.Step();
    EXPECT_EQ(Only(j, {"Start", "Update"}), (Journal{"a.Start", "a.Update"}));
}

TEST(Lifecycle, DestroyingANeverActiveNodeCallsNoHooks) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    n->SetActive(false);
    n->AddComponent<Recorder>(j, "a");
    // The component never woke, so it has nothing to undo and hears neither OnDisable nor
    // OnDestroy.
    tw.world().Destroy(n);
    tw.Step();
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, SubtreeActivationWalksParentsBeforeChildrenAndSkipsInactiveChildren) {
    Journal j;
    ::Test::TestWorld tw;
    Node* root = tw.world().CreateNode("Root");
    // Made inactive before anything is added, so the whole subtree is still asleep when the root
    // is activated below.
    root->SetActive(false);
    Node* child = tw.world().CreateNode("Child", root);
    Node* grandchild = tw.world().CreateNode("Grandchild", child);
    Node* off = tw.world().CreateNode("Off", root);
    off->SetActive(false);
    root->AddComponent<Recorder>(j, "root");
    child->AddComponent<Recorder>(j, "child");
    grandchild->AddComponent<Recorder>(j, "grandchild");
    off->AddComponent<Recorder>(j, "off");

    root->SetActive(true);
    // The walk is depth first, and a component is enabled right after its own Awake, before the
    // next node is reached. "off" has its own switch turned off and is passed over.
    EXPECT_EQ(j, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                          "grandchild.Awake", "grandchild.OnEnable"}));
    EXPECT_TRUE(grandchild->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());

    j.clear();
    root->SetActive(false);
    EXPECT_EQ(j, (Journal{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
    // Deactivating the root leaves the child's own flag alone and changes only its effective
    // state. That is why activating the root again restores the child.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    // Awake runs once; re-activation only enables again.
    j.clear();
    root->SetActive(true);
    EXPECT_EQ(Only(j, {"Awake"}), Journal{});
    // Three are root, child and grandchild. "off" is still inactive by its own flag.
    EXPECT_EQ(Only(j, {"OnEnable"}).size(), 3u);
}

TEST(Lifecycle, EnablingAndDisablingAComponent) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    auto* r = n->AddComponent<Recorder>(j, "a");
    // Awake and OnEnable already ran inside AddComponent, so disabling now gives an OnDisable but
    // holds Start back.
    r->SetEnabled(false);
    tw.Step(2);
    // Disabled before its first frame: no Start, no Update until enabled.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    j.clear();
    r->SetEnabled(true);
    tw.Step();
    // Start was postponed, not lost: it runs in the first frame after enabling, before that
    // frame's Update.
    EXPECT_EQ(Only(j, {"OnEnable", "Start", "Update", "LateUpdate"}),
              (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    r->SetEnabled(false);
    // Setting the same state twice is no transition, so one OnDisable is expected and not two.
    r->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(j, (Journal{"a.OnDisable"}));
    // A disabled component on a node that is deactivated and activated stays quiet.
    j.clear();
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    auto* a = n->AddComponent<Recorder>(j, "a");
    // The action runs once, so only one "b" is added although "a" updates twice.
    a->On("Update", [&](Recorder& self) { self.node()->AddComponent<Recorder>(j, "b"); });
    tw.Step(2);
    // "b" wakes inside the Update of "a" but gets no Update or LateUpdate in that frame. Its Start
    // opens the next one.
    EXPECT_EQ(Only(j, {"Awake", "Start", "Update", "LateUpdate"}),
              (Journal{"a.Awake", "a.Start", "a.Update", "b.Awake", "a.LateUpdate", "b.Start",
                       "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, AwakeDeactivatingItsNodeStopsTheWalk) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("N");
    n->SetActive(false);
    // The one-shot action switches the node off while the activation walk is still inside it. It
    // is used up by then, so the second activation goes through.
    n->AddComponent<Recorder>(j, "a")->On("Awake",
                                          [](Recorder& self) { self.node()->SetActive(false); });
    n->AddComponent<Recorder>(j, "b");
    n->SetActive(true);
    // The walk stops right after the Awake of "a": it is not enabled, and "b" is not woken at all.
    EXPECT_EQ(j, (Journal{"a.Awake"}));
    EXPECT_FALSE(n->activeInHierarchy());
    n->SetActive(true);
    // The second activation resumes where the first broke off. "a" is only enabled, having woken
    // before, while "b" wakes for the first time.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Fails in both Start and Update. The count goes up before the throw, so it records calls made,
// not calls completed.
class Throwing : public Component {
  public:
    int updates = 0;
    void Start() override { throw std::runtime_error("start broke"); }
    void Update() override {
        ++updates;
        throw std::runtime_error("update broke");
    }
};

TEST(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Journal j;
    ::Test::TestWorld tw;
    Node* n = tw.world().CreateNode("Bad");
    auto* bad = n->AddComponent<Throwing>();
    n->AddComponent<Recorder>(j, "after");
    tw.Step(2);
    // Neither throw takes the component out of the frame: a failed Start is still followed by
    // Update, and a failed Update is called again in the next frame.
    EXPECT_EQ(bad->updates, 2);
    // The recorder sits after the throwing component on the same node, so its two updates show
    // that the pass carries on past the exception.
    EXPECT_EQ(Only(j, {"Update"}).size(), 2u);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Exception, "Start of 'Bad' failed: start broke"));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Exception, "Update of 'Bad' failed: update broke"));
}

TEST(Lifecycle, ApplicationPauseReachesStartedComponents) {
    ::Test::TestWorld tw;
    struct Pausable : Component {
        std::vector<bool> heard;
        void OnApplicationPause(bool p) override { heard.push_back(p); }
    };
    auto* p = tw.world().CreateNode("N")->AddComponent<Pausable>();
    // Gives the component a frame to start in, so that the pause calls below find it started.
    tw.Step();
    tw.world().SetApplicationPaused(true);
    tw.world().SetApplicationPaused(true);
    tw.world().SetApplicationPaused(false);
    // Three calls give two notifications, because pausing while already paused is not passed on.
    EXPECT_EQ(p->heard, (std::vector<bool>{true, false}));
}

}  // namespace
