/*
 * Prepares the engine in the start-up scene and then gives control to the scene transition. One
 * routine does it in a fixed order: it waits for the preferences, sets the frame rate, fills the
 * loading queue and starts the transition, which later runs that queue. Missing managers are
 * logged and skipped, so the routine still reaches its end.
 */
#include "framework/core/startup/startup_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "framework/core/config/app.h"
#include "framework/core/preferences/preferences.h"
#include "framework/core/singleton/world_state.h"
#include "framework/core/startup/garbage_collector.h"
#include "framework/core/startup/resource_manager.h"
#include "framework/core/startup/scene_transition_manager.h"

namespace {

// Kept by the world rather than in a static, so a new world begins with false.
struct Initialized {
    bool done = false;
};

bool ReadOptionalCollection(std::optional<ShaderVariantCollection>& out, const Engine::Json& j,
                            Engine::ReadContext& ctx) {
    // Read into a local first, so a failed read leaves the setting as it was.
    ShaderVariantCollection collection;
    if (!Engine::ReadValue(collection, j, ctx)) return false;
    out = std::move(collection);
    return true;
}

}  // namespace

void StartupManager::Start() {
    StartRoutine(Startup());
}

Engine::Routine StartupManager::Startup() {
    while (!Preferences::instance) co_await Engine::EndOfFrame();
    Init();
    // Must come before the hand-over, because the transition starts the queue and its progress is
    // measured against the items queued by then.
    LoadResources();
    if (SceneTransitionManager* transition = SceneTransitionManager::instance.Get()) {
        transition->TransitionFromStartupSceneToGameScene();
    } else {
        Engine::Log::Error("StartupManager found no SceneTransitionManager to hand over to");
    }
    // Marks the hand-over, not the end of loading, which goes on in the transition's routine.
    Singleton::WorldState<Initialized>().done = true;
}

bool StartupManager::IsInitialized() {
    return Singleton::WorldState<Initialized>().done;
}

void StartupManager::Init() {
    // Never below 60: a 50 Hz screen gives 60, a 120 Hz screen gives 120.
    Engine::Time::SetTargetFrameRate(std::max(60, Engine::Screen::currentRefreshRate()));
    Engine::Time::SetVSyncCount(1);
}

void StartupManager::LoadResources() {
    ResourceManager* resources = ResourceManager::instance.Get();
    if (!resources) {
        Engine::Log::Error("StartupManager found no ResourceManager for its loading items");
        return;
    }
    // These items name no dependencies, so they keep the order in which they are added here.
    resources->AddToLoadingQueue(
        [] {
            Engine::Tweens::SetCapacity(Engine::TweenManager::DEFAULT_TWEEN_CAPACITY,
                                        Engine::TweenManager::DEFAULT_SEQUENCE_CAPACITY);
        },
        "Tweens");
    // The lambda holds its own copy of the collection, so the item does not need this component to
    // be alive when it runs.
    if (shaderVariantCollection)
        resources->AddToLoadingQueue(
            [collection = *shaderVariantCollection] { collection.WarmUp(); },
            "Default Shader variants");
    additionalShaderVariantCollections = App::GetAdditionalShaderVariantCollections();
    if (!additionalShaderVariantCollections.empty())
        resources->AddToLoadingQueue(
            [collections = additionalShaderVariantCollections] {
                for (const auto& collection : collections) collection.WarmUp();
            },
            "Additional Shader variants");
    // Queued after the warm-ups, so that memory they have freed can be handed back as well.
    resources->AddToLoadingQueue([] { GarbageCollector::Collect(); }, "Garbage collection");
}

void RegisterStartupManagerTypes() {
    Engine::Reflect::Component<StartupManager>("StartupManager")
        .Field("shaderVariantCollection", &StartupManager::shaderVariantCollection,
               ReadOptionalCollection);
}
