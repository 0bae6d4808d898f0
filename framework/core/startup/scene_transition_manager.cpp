/*
 * Hides scene changes behind a full-screen overlay that outlives the scene it came from. Each
 * transition is a routine that covers the screen, does its work and fades the overlay out again;
 * starting one stops the routines already running here. The game scene is announced through
 * PreInit, then Init one end of frame later, and a restart sends End before them instead of
 * loading the scene again. This component listens to Init as well, to refresh its scene data and
 * decide whether to collect memory.
 */
#include "framework/core/startup/scene_transition_manager.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/render.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "framework/core/config/app.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/garbage_collector.h"
#include "framework/core/startup/resource_manager.h"

namespace {

constexpr std::string_view GAME_SCENE = "GameScene";
}  // namespace

float SceneTransitionManager::Now() {
    return static_cast<float>(Engine::Time::realtimeSinceStartup());
}

void SceneTransitionManager::Awake() {
    Singleton::SetInstance(this, instance);
    Engine::Node* overlayNode =
        Engine::World::Current().activeScene().Find("Other/SceneTransitionOverlay");
    if (overlayNode) {
        overlay = overlayNode->GetComponent<Engine::CanvasGroup>();
        overlayCanvas = overlayNode->GetComponent<Engine::Canvas>();
        overlayNode->SetParent(nullptr);
        // The fades run across the load of the game scene.
        Engine::DontDestroyOnLoad(overlayNode);
        overlayNode->SetActive(true);
    }
    // Only logged, not fatal: without an overlay FadeOverlay calls its callback at once and the
    // transitions carry on uncovered.
    if (!overlay || !overlayCanvas)
        Engine::Log::Error(
            "SceneTransitionManager found no \"Other/SceneTransitionOverlay\" canvas");
    // Covers the scene that is active now; the Init listener below repeats it for the later starts
    // and restarts of the game.
    InitSceneData();
    EventManager::AddListener<Events::Core::Init>(node(), [this] { InitSceneData(); });
}

// The fade's completion callback uses this component, while the fade itself is tied to the
// overlay's group, which can live longer.
void SceneTransitionManager::OnDestroy() {
    fade.Kill();
}

// ---- overlay ---------------------------------------------------------------------------------

void SceneTransitionManager::FadeOverlay(float targetAlpha, std::function<void()> onEnd) {
    Engine::CanvasGroup* group = overlay.Get();
    if (!group) {
        if (onEnd) onEnd();
        return;
    }
    // A finished fade to 0 switches the canvas off, so it has to be on again before the next fade
    // can be seen.
    if (Engine::Canvas* canvas = overlayCanvas.Get()) canvas->SetEnabled(true);
    // Lifting, it lets taps through at once, as any fading-out element does: what shows through
    // it is live, and a tap on it must not be swallowed. Covering, it takes them from the start.
    group->blocksRaycasts = targetAlpha > 0;
    fade.Kill();
    // The speed is alpha per second, so the time depends on the distance left: 1 to 0 takes 0.25
    // s, 0.5 to 0 takes 0.125 s.
    const float duration = std::fabs(group->alpha - targetAlpha) / OVERLAY_ALPHA_CHANGE_SPEED;
    // The tween holds a reference it can test, so a group destroyed during the fade is neither
    // read nor written.
    Engine::Ref<Engine::CanvasGroup> target = group;
    fade = Engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                              [target](float a) {
                                  if (target) target->alpha = a;
                              },
                              targetAlpha, duration)
               .SetEase(Engine::Ease::Linear)
               .SetRealTime()
               .SetTarget(group)
               .OnComplete([this, targetAlpha, onEnd = std::move(onEnd)] {
                   // Once fully transparent the canvas has nothing to show. The caller's callback
                   // comes after this, so it may start a new fade that switches the canvas on
                   // again.
                   if (targetAlpha == 0)
                       if (Engine::Canvas* canvas = overlayCanvas.Get()) canvas->SetEnabled(false);
                   if (onEnd) onEnd();
               });
}

void SceneTransitionManager::SetOverlayColor(const Engine::Color& color) {
    if (Engine::CanvasGroup* group = overlay.Get())
        if (auto* image = group->node()->GetComponentInChildren<Engine::Image>(true))
            image->color = color;
}

float SceneTransitionManager::GetOverlayAlpha() const {
    const Engine::CanvasGroup* group = overlay.Get();
    return group ? group->alpha : 0.0f;
}

Engine::Color SceneTransitionManager::GetOverlayStartColor() {
    // The overlay starts as the sky the player sees, so the first fade shows no seam.
    const Engine::Camera* camera = Engine::Camera::main();
    Engine::Color c = camera ? camera->backgroundColor : Engine::Color::Black();
    // Opaque in itself, so that the canvas group's alpha alone decides how much of the overlay
    // shows.
    c.a = 1;
    return c;
}

Engine::Color SceneTransitionManager::GetOverlayMainColor() {
    Engine::Color c = App::GetTransitionColor();
    c.a = 1;
    return c;
}

// ---- scenes ----------------------------------------------------------------------------------

std::string SceneTransitionManager::GetSceneName(Scene scene) {
    switch (scene) {
        case Scene::NONE:
            return "None";
        case Scene::STARTUP:
            return "StartupScene";
        case Scene::GAME:
            return "GameScene";
    }
    return "undefined";
}

// An unknown name gives NONE, which InitSceneData treats like the game scene because it leaves out
// only STARTUP.
SceneTransitionManager::Scene SceneTransitionManager::GetSceneByName(std::string_view name) {
    if (name == "StartupScene") return Scene::STARTUP;
    if (name == "GameScene") return Scene::GAME;
    return Scene::NONE;
}

float SceneTransitionManager::GetTimeSinceSceneStart() const {
    return Now() - sceneStartTime;
}

void SceneTransitionManager::InitSceneData() {
    currentScene = GetSceneByName(Engine::World::Current().activeScene().name());
    sceneStartTime = Now();
    if (currentScene == Scene::STARTUP) return;
    // The first load never collects. After it, a collection is due when the count of earlier loads
    // is a multiple of 2 or 60 s have passed since the last one: with quick restarts the second
    // load (count 1) skips it and the third (count 2) collects.
    if (gameSceneLoadCount > 0) {
        const bool every = gameSceneLoadCount % GAME_SCENE_GARBAGE_COLLECT_LOAD_INTERVAL == 0;
        if (every || Now() - lastGarbageCollectionTime >= GAME_SCENE_GARBAGE_COLLECTION_INTERVAL) {
            GarbageCollector::Collect();
            lastGarbageCollectionTime = Now();
        }
    }
    ++gameSceneLoadCount;
}

// ---- transitions -----------------------------------------------------------------------------

void SceneTransitionManager::TransitionFromStartupSceneToGameScene() {
    StopAllRoutines();
    StartRoutine(StartupToGameScene());
}

void SceneTransitionManager::RestartGameScene() {
    StopAllRoutines();
    StartRoutine(Restart());
}

void SceneTransitionManager::CustomTransition(std::function<void()> action) {
    StopAllRoutines();
    StartRoutine(Custom(std::move(action)));
}

Engine::Routine SceneTransitionManager::StartupToGameScene() {
    sceneLoadProgress = 0;
    SetOverlayColor(GetOverlayStartColor());
    FadeOverlay(0);
    // The full fade of 0.25 s plus the 0.15 s delay, so loading work starts 0.4 s later, when its
    // hitches can no longer disturb the fade.
    co_await Engine::RealSeconds(1 / OVERLAY_ALPHA_CHANGE_SPEED + LOADING_SCREEN_LOAD_DELAY);

    const float loadingStart = GetTimeSinceSceneStart();
    ResourceManager* resources = ResourceManager::instance.Get();
    if (resources) resources->ProcessLoadingQueue();
    // Both conditions must hold: the queue is done and at least 0.1 s has passed, so an almost
    // empty queue does not make the loading screen flash by. The manager is fetched anew after
    // each frame, since a pointer kept across a wait could go stale.
    while (!(resources && resources->IsLoadingDone() &&
             GetTimeSinceSceneStart() - loadingStart >= LOADING_SCREEN_MIN_MAIN_DURATION)) {
        co_await Engine::NextFrame();
        resources = ResourceManager::instance.Get();
    }

    auto load = Engine::SceneManager::LoadSceneAsync(GAME_SCENE);
    // The loaded scene is held back until the overlay covers the screen, so the switch is not
    // seen.
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f && !load->failed()) {
        // With activation held back, 0.9 is taken as fully loaded, so a raw progress of 0.45 is
        // reported as 0.5.
        sceneLoadProgress = load->progress() / 0.9f;
        co_await Engine::NextFrame();
    }
    if (load->failed()) {
        // Without its scene the loading screen would wait for ever.
        Engine::Log::Error("SceneTransitionManager could not load \"GameScene\"");
        Engine::Application::QuitWithError("The game scene could not be loaded");
        co_return;
    }
    sceneLoadProgress = 1;
    co_await Engine::RealSeconds(LOADING_SCREEN_END_DELAY);

    SetOverlayColor(GetOverlayMainColor());
    FadeOverlay(1);
    co_await Engine::RealSeconds(1 / OVERLAY_ALPHA_CHANGE_SPEED);

    // Comes only after the wait for the full fade. The events below need the new scene to be
    // active, because the Init listener reads the active scene's name.
    load->allowSceneActivation = true;
    while (!load->isDone()) co_await Engine::NextFrame();

    // Starts the 60 s collection interval at this load.
    lastGarbageCollectionTime = Now();
    EventManager::Call<Events::Core::PreInit>();
    co_await Engine::EndOfFrame();
    EventManager::Call<Events::Core::Init>();
    co_await RevealAfterInit();
}

Engine::Routine SceneTransitionManager::Restart() {
    // Waits for the fade itself rather than a fixed time, so a restart from a half-covered screen
    // takes only the time that is left.
    FadeOverlay(1);
    while (fade.IsActive()) co_await Engine::NextFrame();

    // End must come first: the old session is torn down, for instance the runtime queue is
    // emptied, before PreInit and Init build the next one.
    EventManager::Call<Events::Core::End>();
    EventManager::Call<Events::Core::PreInit>();
    co_await Engine::EndOfFrame();
    EventManager::Call<Events::Core::Init>();
    co_await RevealAfterInit();
}

// Waits the full 0.25 s whatever the starting alpha. The action runs behind the covered screen and
// gets one frame to take effect before the reveal; an empty action just gives the fade out and in.
Engine::Routine SceneTransitionManager::Custom(std::function<void()> action) {
    FadeOverlay(1);
    co_await Engine::RealSeconds(1 / OVERLAY_ALPHA_CHANGE_SPEED);
    if (action) action();
    co_await Engine::NextFrame();
    FadeOverlay(0);
}

// Lets at least one frame pass after Init even without an extra delay, so its listeners' changes
// are in place before the overlay lifts.
Engine::Routine SceneTransitionManager::RevealAfterInit() {
    if (extraSceneLoadDelay > 0) {
        co_await Engine::RealSeconds(extraSceneLoadDelay);
    } else {
        co_await Engine::NextFrame();
    }
    FadeOverlay(0);
}

void RegisterSceneTransitionManagerTypes() {
    Engine::Reflect::Component<SceneTransitionManager>("SceneTransitionManager");
}
