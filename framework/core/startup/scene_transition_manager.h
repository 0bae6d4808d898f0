#pragma once
// The full-screen transition overlay and what happens behind it: the one start-up to game
// scene transition, in-place restarts of the game scene and custom transitions. All waits
// and fades run on real time, untouched by the game's time scale.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "framework/core/singleton/singleton.h"

namespace Engine {
class Canvas;
class CanvasGroup;
}  // namespace Engine

class SceneTransitionManager final : public Engine::Component {
  public:
    enum class Scene { NONE = 0, STARTUP = 1, GAME = 2 };

    static constexpr float OVERLAY_ALPHA_CHANGE_SPEED = 4;
    static constexpr float LOADING_SCREEN_LOAD_DELAY = 0.15f;
    static constexpr float LOADING_SCREEN_MIN_MAIN_DURATION = 0.1f;
    static constexpr float LOADING_SCREEN_END_DELAY = 0.05f;
    static constexpr int GAME_SCENE_GARBAGE_COLLECT_LOAD_INTERVAL = 2;
    static constexpr float GAME_SCENE_GARBAGE_COLLECTION_INTERVAL = 60;

    static inline Singleton::Instance<SceneTransitionManager> instance;

    // Each of these cancels a transition in progress and starts its own.
    void TransitionFromStartupSceneToGameScene();
    void RestartGameScene();
    void CustomTransition(std::function<void()> action);

    void FadeOverlay(float targetAlpha, std::function<void()> onEnd = {});
    void SetOverlayColor(const Engine::Color& color);
    float GetOverlayAlpha() const;

    float GetSceneLoadProgress() const { return sceneLoadProgress; }
    void SetExtraSceneLoadDelay(float delay) { extraSceneLoadDelay = delay; }
    float GetTimeSinceSceneStart() const;
    int GetGameSceneLoadCount() const { return gameSceneLoadCount; }
    Scene GetCurrentScene() const { return currentScene; }

    static std::string GetSceneName(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static Engine::Color GetOverlayStartColor();
    static Engine::Color GetOverlayMainColor();

    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::Routine StartupToGameScene();
    Engine::Routine Restart();
    Engine::Routine Custom(std::function<void()> action);
    Engine::Routine RevealAfterInit();
    void InitSceneData();
    static float Now();

    Engine::Ref<Engine::CanvasGroup> overlay;
    Engine::Ref<Engine::Canvas> overlayCanvas;
    Engine::Tween fade;
    float extraSceneLoadDelay = 0;
    float sceneStartTime = 0;
    float lastGarbageCollectionTime = 0;
    float sceneLoadProgress = 0;
    int gameSceneLoadCount = 0;
    Scene currentScene = Scene::NONE;
};
