/*
 * Runs queued start-up work a little at a time and, separately, work deferred during play. A
 * loading item is spread over three parallel vectors (action, name, dependencies) that share one
 * index, so an insert or erase has to touch all three. Once started, the loading routine picks the
 * first item whose dependencies have left the queue, runs it and lets frames pass before the next.
 * Loading counts as done when the queue is empty and the cloud save wait, if there is one, has
 * ended.
 */
#include "framework/core/startup/resource_manager.h"

#include <algorithm>
#include <exception>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/save/cloud_save_manager_base.h"
#include "framework/core/singleton/singleton.h"

void ResourceManager::Awake() {
    Singleton::SetInstance(this, instance);
    // Work deferred before a restart belongs to the session that ends, so it must not run in the
    // next one.
    EventManager::AddListener<Events::Core::End>(this, [this] { runtimeQueue = {}; });
}

void ResourceManager::OnEnable() {
    StartRoutine(RuntimeRoutine());
}

void ResourceManager::AddToLoadingQueue(Action action, std::string name,
                                        std::vector<std::string> dependencies, bool highPriority) {
    // High priority inserts at the front, so of two such items the later one stands first: A, then
    // B and C with priority gives C, B, A. Dependencies still hold an item back wherever it
    // stands.
    const auto at = highPriority ? 0 : static_cast<std::ptrdiff_t>(loadingQueue.size());
    loadingQueue.insert(loadingQueue.begin() + at, std::move(action));
    loadingNames.insert(loadingNames.begin() + at, std::move(name));
    loadingDependencies.insert(loadingDependencies.begin() + at, std::move(dependencies));
}

void ResourceManager::ProcessLoadingQueue() {
    loadingDone = false;
    StartRoutine(LoadingRoutine());
}

float ResourceManager::GetLoadingProgress() const {
    if (loadingDone) return 1.0f;
    // The count is taken when the loading routine starts, so this also avoids a division by zero
    // before then. With 4 items counted and 3 finished the result is 0.75.
    if (loadingStepCount == 0) return 0.0f;
    return static_cast<float>(loadingStepsFinished) / static_cast<float>(loadingStepCount);
}

Engine::Routine ResourceManager::WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await Engine::EndOfFrame();
}

Engine::Routine ResourceManager::LoadingRoutine() {
    if (CloudSaveManagerBase* cloud = CloudSaveManagerBase::instance.Get()) cloud->LoadAll(false);
    loadingStepCount = static_cast<int>(loadingQueue.size());
    loadingStepsFinished = 0;
    while (!loadingQueue.empty()) {
        RunLoadingStep();
        co_await WaitFrames(LOADING_QUEUE_UPDATE_INTERVAL_FRAMES);
    }
    // Looked up again because frames have passed since the first lookup and the manager may have
    // changed.
    if (CloudSaveManagerBase* cloud = CloudSaveManagerBase::instance.Get()) {
        // The provider runs its wait itself, so a provider destroyed meanwhile ends it.
        const Engine::RoutineHandle wait = cloud->StartRoutine(cloud->InitialWait());
        co_await Engine::Until([wait] { return !Engine::World::Current().IsRunning(wait); });
    }
    loadingDone = true;
}

// A dependency is met when its name is no longer in the queue, so a name that was never queued
// holds nothing back. If A needs B and stands before it, the first call returns 1 for B and, once
// B has left, the next returns 0 for A.
int ResourceManager::NextRunnableItem() const {
    for (size_t i = 0; i < loadingQueue.size(); ++i) {
        const bool waiting = std::any_of(
            loadingDependencies[i].begin(), loadingDependencies[i].end(),
            [&](const std::string& d) {
                return std::find(loadingNames.begin(), loadingNames.end(), d) != loadingNames.end();
            });
        if (!waiting) return static_cast<int>(i);
    }
    return -1;
}

void ResourceManager::RunLoadingStep() {
    for (int batch = 0; batch < LOADING_QUEUE_BATCH_SIZE && !loadingQueue.empty(); ++batch) {
        const int index = NextRunnableItem();
        if (index < 0) {
            Engine::Log::Error("Loop dependecies detected!");
            return;
        }
        const auto at = static_cast<std::ptrdiff_t>(index);
        // Taken out first, so an item that queues more work sees a consistent queue.
        Action action = std::move(loadingQueue[index]);
        loadingQueue.erase(loadingQueue.begin() + at);
        loadingNames.erase(loadingNames.begin() + at);
        loadingDependencies.erase(loadingDependencies.begin() + at);
        try {
            if (action) action();
        } catch (const std::exception& e) {
            Engine::Log::Exception(fmt::format("ResourceManager: {}", e.what()));
        } catch (...) {
            Engine::Log::Exception("ResourceManager: unknown exception in a loading item");
        }
        // An item that threw counts as finished too, and since its name has left the queue, the
        // items depending on it can run.
        ++loadingStepsFinished;
    }
}

Engine::Routine ResourceManager::RuntimeRoutine() {
    for (;;) {
        // Waited here rather than in WaitFrames: a nested routine's frame is an allocation,
        // and this one runs for the whole game.
        for (int i = 0; i < RUNTIME_QUEUE_UPDATE_INTERVAL_FRAMES; ++i)
            co_await Engine::EndOfFrame();
        if (runtimeQueue.empty()) continue;
        // Taken out before it runs, because the action may itself add to this queue.
        Action action = std::move(runtimeQueue.front());
        runtimeQueue.erase(runtimeQueue.begin());
        try {
            if (action) action();
        } catch (...) {
            // Deferred work that fails is dropped quietly.
        }
    }
}

void RegisterResourceManagerTypes() {
    Engine::Reflect::Component<ResourceManager>("ResourceManager");
}
