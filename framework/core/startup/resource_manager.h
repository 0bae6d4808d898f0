#pragma once
// The loading queue: named one-time start-up work items, run one every two frames while the
// loading screen shows, high-priority items first and items with dependencies after the items
// they name. And the runtime queue: deferred work during play, at most one item every two
// frames, dropped at every in-place restart.
//
//   ResourceManager::instance->AddToLoadingQueue([this] { Load(); }, "GemManager");
//   ResourceManager::instance->AddToLoadingQueue([this] { Load(); }, "NotificationManager",
//                                                {"LevelManager"});
#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "framework/core/singleton/singleton.h"

class ResourceManager final : public Engine::Component {
  public:
    static constexpr int LOADING_QUEUE_BATCH_SIZE = 1;
    static constexpr int LOADING_QUEUE_UPDATE_INTERVAL_FRAMES = 2;
    static constexpr int RUNTIME_QUEUE_UPDATE_INTERVAL_FRAMES = 2;

    static inline Singleton::Instance<ResourceManager> instance;

    using Action = std::function<void()>;

    void AddToLoadingQueue(Action action, std::string name,
                           std::vector<std::string> dependencies = {}, bool highPriority = false);
    // Exactly a bool, so a braced list of dependency names never reads as a priority.
    void AddToLoadingQueue(Action action, std::string name, std::same_as<bool> auto highPriority) {
        AddToLoadingQueue(std::move(action), std::move(name), {}, highPriority);
    }
    // Starts running the queue; called once, by the start-up transition.
    void ProcessLoadingQueue();
    bool IsLoadingDone() const { return loadingDone; }
    float GetLoadingProgress() const;
    static int GetLoadingUpdateIntervalFrameCount() { return LOADING_QUEUE_UPDATE_INTERVAL_FRAMES; }

    void AddToRuntimeQueue(Action action) { runtimeQueue.push_back(std::move(action)); }

    // Names still waiting in the loading queue, in queue order.
    const std::vector<std::string>& PendingLoadingNames() const { return loadingNames; }

    void Awake() override;
    void OnEnable() override;

  private:
    Engine::Routine LoadingRoutine();
    Engine::Routine RuntimeRoutine();
    void RunLoadingStep();
    // Index of the first item whose dependencies have all left the queue, or -1.
    int NextRunnableItem() const;
    static Engine::Routine WaitFrames(int frames);

    std::vector<Action> loadingQueue;
    std::vector<std::string> loadingNames;
    std::vector<std::vector<std::string>> loadingDependencies;
    std::vector<Action> runtimeQueue;
    bool loadingDone = false;
    int loadingStepCount = 0;
    int loadingStepsFinished = 0;
};
