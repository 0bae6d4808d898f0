/*
 * Loads the start-up scene, listens for three bus events, and after each frame compares the
 * managers' state with remembered flags so that a change is printed once. The Init listener stores
 * the frame number from which the per-frame check counts towards the restart. Boot must succeed
 * first, because it registers that listener.
 */
#include "app/startup_timeline.h"

#include <cstdio>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"

StartupTimeline::StartupTimeline(int restartAfterFrames, bool verbose)
    : restartAfterFrames_(restartAfterFrames), verbose_(verbose) {}

StartupTimeline::~StartupTimeline() {
    // The listeners capture `this`, so they must leave the bus before this object goes; the bus
    // itself may already be gone by then.
    if (EventManager::instance) EventManager::RemoveListeners(&events_);
}

void StartupTimeline::Print(const std::string& what) const {
    if (!verbose_) return;
    std::printf("[%7.3f s, frame %4lld] %s\n", Engine::Time::realtimeSinceStartup(),
                static_cast<long long>(Engine::Time::frameCount()), what.c_str());
    std::fflush(stdout);
}

bool StartupTimeline::Boot() {
    if (!Engine::SceneManager::LoadScene("StartupScene")) return false;
    Print("start-up scene loaded");
    if (!EventManager::instance || !SceneTransitionManager::instance ||
        !ResourceManager::instance) {
        Engine::Log::Error("The start-up scene lacks its managers");
        return false;
    }
    EventManager::AddListener<Events::Core::End>(&events_, [this] { Print("End"); });
    EventManager::AddListener<Events::Core::PreInit>(&events_, [this] {
        Print("PreInit (active scene: " + Engine::World::Current().activeScene().name() + ")");
    });
    EventManager::AddListener<Events::Core::Init>(&events_, [this] {
        Print("Init");
        // Only the first Init sets the starting point; a later one is printed but does not move
        // it.
        if (initFrame_ < 0) initFrame_ = Engine::Time::frameCount();
    });
    return true;
}

void StartupTimeline::AfterFrame() {
    SceneTransitionManager* transition = SceneTransitionManager::instance.Get();
    ResourceManager* resources = ResourceManager::instance.Get();
    if (!transition || !resources) return;
    // These three flags are never cleared, so each line appears at most once, even after a
    // restart.
    if (!loading_ && resources->GetLoadingProgress() > 0) {
        loading_ = true;
        Print("loading queue started");
    }
    if (!loaded_ && resources->IsLoadingDone()) {
        loaded_ = true;
        Print("loading queue done, loading \"GameScene\" in the background");
    }
    if (!sceneReady_ && transition->GetSceneLoadProgress() == 1) {
        sceneReady_ = true;
        Print("game scene ready, waiting for activation");
    }
    const float alpha = transition->GetOverlayAlpha();
    // Only arriving at exactly 0 or 1 prints. Since `alpha_` starts at 1, an overlay that covers
    // the screen from the beginning prints nothing.
    if (alpha == 0 && alpha_ > 0) Print("overlay clear");
    if (alpha == 1 && alpha_ < 1) Print("overlay covers the screen");
    alpha_ = alpha;
    // With 60 frames asked for and the first Init on frame 200, the request goes out on frame 260
    // at the earliest, and only once.
    if (restartAfterFrames_ > 0 && !restartRequested_ && initFrame_ >= 0 &&
        Engine::Time::frameCount() - initFrame_ >= restartAfterFrames_) {
        restartRequested_ = true;
        Print("in-place restart requested");
        transition->RestartGameScene();
    }
}
