#pragma once
// Loading scenes, "GameScene" -> <assets>/Scenes/GameScene.json (an array of root nodes).
//
// A load in the background spreads its work over frames on the main thread: reading the file,
// parsing it, reading the description, then building the nodes a batch per frame into a scene
// that is not yet live. Its progress rises from 0 to 0.9 meanwhile; there it waits until
// allowSceneActivation is true, then the new scene replaces the active one (roots marked
// DontDestroyOnLoad stay) and Awake/OnEnable run in it. A faulty scene logs its error, the
// operation ends as failed and the active scene is left alone.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/template.h"
#include "engine/core/scene.h"

namespace Engine {

class AsyncOperation {
  public:
    AsyncOperation();
    ~AsyncOperation();
    // 0 to 0.9 while loading, 0.9 while waiting for activation, 1 once done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    // When false, a loaded scene waits at 0.9 instead of replacing the active one.
    bool allowSceneActivation = true;

  private:
    friend class SceneLoader;
    friend class SceneManager;
    enum class Stage { Read, Parse, Describe, Build, WaitForActivation, Done };
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    Stage stage_ = Stage::Read;
    std::string text_;
    std::unique_ptr<Json> json_;  // parsed, not yet described
    TemplateRef description_;
    std::unique_ptr<Template::Builder> builder_;
    std::unique_ptr<Scene> scene_;
};

class SceneManager {
  public:
    // Nodes built per frame by a background load.
    static constexpr size_t kNodesPerFrame = 64;

    // Starts a load that advances once per frame of the current world.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads and activates at once; false (active scene untouched) on a fault. Called during a
    // frame (from a component), the loaded scene replaces the active one later in that frame,
    // after the components' updates (or early in the next frame, when called after them).
    static bool LoadScene(std::string_view name);
    static std::string ScenePath(std::string_view name) { return "Scenes/" + std::string(name); }
};

}  // namespace Engine
