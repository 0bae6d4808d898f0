/*
 * Plays the start-up scene frame by frame on a virtual clock and checks when loading, scene
 * changes, overlay fades and the End, PreInit and Init events fall relative to one another. The
 * fixture subscribes to the events, and Run compares the managers' values before and after each
 * step; both add named marks to one list, which the tests search with Find. The later tests first
 * call Run(3) to get through start-up. Those that then look for marks clear the list, so that Find
 * counts only what follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "framework/core/config/app.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/startup/garbage_collector.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"
#include "framework/core/startup/startup_manager.h"
#include "game/collectibles/gem_controller.h"
#include "tests/support/test_world.h"

namespace {

// Runs the real start-up scene on the virtual clock and notes when each step happened.
class StartupTimelineTest : public ::testing::Test {
  protected:
    // Time serves to check durations, the frame number to check that two things share a frame.
    struct Mark {
        std::string what;
        int64_t frame;
        double time;
    };

    // Loads the scene without stepping, so its first frames are left for Run to observe. A gtest
    // constructor cannot hold ASSERT macros, so the pointers are checked for null in the first
    // test.
    StartupTimelineTest() {
        EXPECT_TRUE(Engine::SceneManager::LoadScene("StartupScene"));
        transition = SceneTransitionManager::instance.Get();
        resources = ResourceManager::instance.Get();
        // The event is a template argument and cannot be a table value, so each row wraps its own
        // AddListener call in a lambda without captures, which converts to a plain function
        // pointer.
        for (auto [name, add] : std::initializer_list<
                 std::pair<const char*, void (*)(StartupTimelineTest*, const char*)>>{
                 {"End",
                  [](StartupTimelineTest*t, const char*n) {
                      EventManager::AddListener<Events::Core::End>(t, [t, n] { t->Note(n); });
                  }},
                 {"PreInit",
                  [](StartupTimelineTest*t, const char*n) {
                      EventManager::AddListener<Events::Core::PreInit>(t, [t, n] { t->Note(n); });
                  }},
                 {"Init",
                  [](StartupTimelineTest*t, const char*n) {
                      EventManager::AddListener<Events::Core::Init>(t, [t, n] { t->Note(n); });
                  }},
             })
            add(this, name);
    }

    void Note(const std::string& what) {
        marks.push_back({what, Engine::Time::frameCount(), Engine::Time::realtimeSinceStartup()});
    }
    // Returns the mark numbered nth, from zero, among those with this name, or null. The countdown
    // runs only on a name match: Find("revealed", 1) passes the first match, reducing nth to 0,
    // and returns the second. The pointer leads into marks, so call this after the last Run.
    const Mark* Find(const std::string& what, size_t nth = 0) const {
        for (const Mark& m : marks)
            if (m.what == what && nth-- == 0) return &m;
        return nullptr;
    }
    // Steps frame by frame, noting the moments the events do not tell.
    void Run(double seconds) {
        // Sixty steps a second, rounded to the nearest: 1.0 / 60 gives 1 frame, 0.1 gives 6 and 3
        // gives 180.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Read before the step, so that a difference afterwards is a change made within this
            // one frame.
            const bool wasLoading = resources->GetLoadingProgress() > 0;
            const bool wasDone = resources->IsLoadingDone();
            const float alpha = transition->GetOverlayAlpha();
            const float progress = transition->GetSceneLoadProgress();
            tw.Step();
            if (!wasLoading && resources->GetLoadingProgress() > 0) Note("loading");
            if (!wasDone && resources->IsLoadingDone()) Note("loaded");
            if (progress < 1 && transition->GetSceneLoadProgress() == 1) Note("scene ready");
            // Only reaching exactly 0 or 1 leaves a mark; a fade cut short on its way leaves none.
            if (alpha > 0 && transition->GetOverlayAlpha() == 0) Note("revealed");
            if (alpha < 1 && transition->GetOverlayAlpha() == 1) Note("covered");
        }
    }

    ::Test::TestWorld tw;
    SceneTransitionManager* transition = nullptr;
    ResourceManager* resources = nullptr;
    // In the order noted, which the restart test relies on to order marks of the same frame.
    std::vector<Mark> marks;
};

TEST_F(StartupTimelineTest, StartupSceneRunsItsQueueAndLoadsTheGameSceneBehindTheOverlay) {
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(transition->GetOverlayAlpha(), 1.0f);
    // The tests compare collections with a count taken beforehand, not with zero.
    const int64_t collected = GarbageCollector::CollectionCount();
    const double start = Engine::Time::realtimeSinceStartup();
    // One frame is enough to fill the queue but not to empty it, so the pending names show its
    // full order.
    Run(1.0 / 60);
    EXPECT_EQ(resources->PendingLoadingNames(),
              (std::vector<std::string>{
                  "Analytics", "DebugConsole", "LevelPool", "GameSaveManager", "VibrationManager",
                  "LevelManager", "GemManager", "ScoreManager", "ChallengesManager", "OfferManager",
                  "SessionManager", "RetentionManager", "NotificationManager", "Tweens",
                  "Garbage collection", "SfxManager", "AdManager", "MarqueeAdManager"}));
    Run(3);

    const Mark* revealed = Find("revealed");
    const Mark* loading = Find("loading");
    const Mark* loaded = Find("loaded");
    const Mark* ready = Find("scene ready");
    const Mark* covered = Find("covered");
    const Mark* preInit = Find("PreInit");
    const Mark* init = Find("Init");
    // The overlay clears twice: first over the loading screen, then over the game scene.
    const Mark* shown = Find("revealed", 1);
    for (const Mark* m : {revealed, loading, loaded, ready, covered, preInit, init, shown})
        ASSERT_NE(m, nullptr);

    EXPECT_TRUE(StartupManager::IsInitialized());
    EXPECT_NEAR(revealed->time - start, 0.25, 0.02);             // the loading screen fades in
    EXPECT_NEAR(loading->time - start, 0.40, 0.02);              // after the fade and the pause
    // Between 18 items lie 17 gaps of two frames, 34 in all, and one frame more makes 35.
    EXPECT_NEAR(loaded->time - loading->time, 35.0 / 60, 1e-3);  // 18 items, two frames apart
    EXPECT_GE(ready->time - loading->time, 0.1);                 // the loading phase's minimum
    EXPECT_LT(loaded->time, ready->time);
    EXPECT_NEAR(covered->time - ready->time, 0.05 + 0.25, 0.04);  // end delay, then the cover
    EXPECT_GE(preInit->time, covered->time);
    EXPECT_EQ(init->frame, preInit->frame);  // Init at the end of PreInit's frame
    EXPECT_NEAR(shown->time - init->time, 1.0 / 60 + 0.25, 0.03);  // a frame, then the fade out
    EXPECT_EQ(transition->GetSceneLoadProgress(), 1.0f);
    EXPECT_EQ(Engine::World::Current().activeScene().name(), "GameScene");
    EXPECT_EQ(transition->GetCurrentScene(), SceneTransitionManager::Scene::GAME);
    EXPECT_EQ(transition->GetGameSceneLoadCount(), 1);
    EXPECT_EQ(GarbageCollector::CollectionCount(), collected + 1);  // only the loading item's
    // The level's gems came from the pool filled while loading: none was made on demand.
    EXPECT_EQ(Engine::World::Current().FindObjectsOfType<GemController>(true).size(), 20u);
    EXPECT_EQ(Engine::World::Current().FindNode("LoadingScreen"), nullptr);
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(StartupTimelineTest, RestartCoversRaisesEndPreInitInitAndUncovers) {
    Run(3);
    marks.clear();
    const double requested = Engine::Time::realtimeSinceStartup();
    transition->RestartGameScene();
    Run(1);
    const Mark* covered = Find("covered");
    const Mark* end = Find("End");
    const Mark* preInit = Find("PreInit");
    const Mark* init = Find("Init");
    const Mark* revealed = Find("revealed");
    for (const Mark* m : {covered, end, preInit, init, revealed}) ASSERT_NE(m, nullptr);
    EXPECT_NEAR(covered->time - requested, 0.25, 0.03);
    EXPECT_EQ(end->frame, preInit->frame);
    // The covered mark is noted after the step, so End may already carry the same frame number.
    EXPECT_LE(covered->frame, end->frame);
    EXPECT_EQ(init->frame, preInit->frame);
    // Both pointers lead into the same vector, so the lower address is the earlier mark. The frame
    // numbers are equal and could not show the order.
    EXPECT_LT(end, preInit);  // noted in order: End first
    EXPECT_NEAR(revealed->time - init->time, 1.0 / 60 + 0.25, 0.03);
    EXPECT_EQ(transition->GetGameSceneLoadCount(), 2);
    EXPECT_EQ(Engine::World::Current().activeScene().name(), "GameScene");
}

TEST_F(StartupTimelineTest, RestartDuringARestartStartsOverAndRaisesOnce) {
    Run(3);
    marks.clear();
    transition->RestartGameScene();
    // Six frames in, the cover, which takes 0.25 s, is only part of the way up.
    Run(0.1);
    EXPECT_GT(transition->GetOverlayAlpha(), 0.0f);
    transition->RestartGameScene();
    Run(1);
    EXPECT_NE(Find("End"), nullptr);
    EXPECT_EQ(Find("End", 1), nullptr);
    EXPECT_EQ(Find("Init", 1), nullptr);
    // One load from start-up and one from the second request; the interrupted restart adds none.
    EXPECT_EQ(transition->GetGameSceneLoadCount(), 2);
}

TEST_F(StartupTimelineTest, GarbageCollectionPacingAcrossRestarts) {
    Run(3);
    // Gives the number of collections made during one restart. One second leaves room for the
    // cover, the load and the uncovering.
    auto restart = [&] {
        const int64_t before = GarbageCollector::CollectionCount();
        transition->RestartGameScene();
        Run(1);
        return GarbageCollector::CollectionCount() - before;
    };
    EXPECT_EQ(restart(), 0);  // second start, under 60 s since the last
    EXPECT_EQ(restart(), 1);  // third start: always
    // Only the clock moves here, so the fourth start comes over 60 s after the collection of the
    // third.
    tw.world().StepSeconds(61);
    EXPECT_EQ(restart(), 1);  // fourth start, 60 s on
    EXPECT_EQ(restart(), 1);  // fifth start: always
    EXPECT_EQ(restart(), 0);  // sixth, straight after
    EXPECT_EQ(transition->GetGameSceneLoadCount(), 6);
}

TEST_F(StartupTimelineTest, CustomTransitionRunsItsActionBehindTheCover) {
    Run(3);
    // A value the overlay does not take, so an action that is not run fails the check below.
    float alphaAtAction = -1;
    transition->CustomTransition([&] { alphaAtAction = transition->GetOverlayAlpha(); });
    Run(1);
    EXPECT_EQ(alphaAtAction, 1.0f);
    EXPECT_EQ(transition->GetOverlayAlpha(), 0.0f);
}

}  // namespace
