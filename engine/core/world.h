#pragma once
// The world: scenes and their teardown, owned systems, and the three parts it is made of: the
// frame loop (frame_loop.h, which gives the frame's order), the routine scheduler and the
// destroy queue.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/destroy_queue.h"
#include "engine/core/frame_loop.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace Engine {

// An engine module that takes part in the frame loop.
class System {
  public:
    virtual ~System() = default;
    virtual void EarlyUpdate() {}
    virtual void BeforeFixedStep(float /*dt*/) {}
    virtual void AfterFixedStep(float /*dt*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
};

namespace Detail {
size_t NextSystemSlot();
// Each system class's slot in a world, the same in every world.
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace Detail

class World {
  public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world components live in; there is one at a time.
    static World& Current();
    static World* CurrentOrNull();

    // Frames.
    void RunFrame();
    // True while RunFrame runs: work that would free objects whose code may be on the stack
    // (replacing the active scene) waits for a safe point then.
    bool inFrame() const { return frameLoop_.inFrame(); }
    // Virtual clock only: advance by dt and run one frame.
    void Step(float dt = 1.0f / 60.0f);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);
    // The frame time the loop aims for: the display refresh over the vertical sync count when
    // that is on, else the target frame rate, else 60 Hz. Headless runs step by it.
    double frameInterval() const { return frameLoop_.frameInterval(); }
    Clock& clock() { return frameLoop_.clock(); }
    // Null on a real clock; found once, as the clock is the world's for its life.
    VirtualClock* virtualClock() { return virtualClock_; }
    TimeState& time() { return frameLoop_.time(); }
    InputState& input() { return frameLoop_.input(); }

    // Scenes.
    Scene& activeScene() { return *activeScene_; }
    Scene& dontDestroyOnLoadScene() { return *persistentScene_; }
    // Makes a scene the active one; the old active scene is torn down and freed now.
    void SetActiveScene(std::unique_ptr<Scene> scene);
    void DontDestroyOnLoad(Node* node);
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Active node by name or path, searched from the roots of every loaded scene.
    Node* FindNode(std::string_view nameOrPath) const;
    Node* FindWithTag(std::string_view tag) const;
    std::vector<Node*> FindNodesWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (auto& r : s->roots())
                if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (auto& r : s->roots()) {
                auto part = r->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        return out;
    }

    // Destruction: deferred to the end of the frame (or after a delay in game time).
    void Destroy(Object* object, float delay = 0.0f);
    void DestroyImmediate(Object* object);

    // Systems take part in every frame until removed; the world does not own them.
    void AddSystem(System* system) { frameLoop_.AddSystem(system); }
    void RemoveSystem(System* system) { frameLoop_.RemoveSystem(system); }
    // A system the world owns, made on first use, so modules work in any world without setup.
    // Asked for by its own class (a derived system is a system of its own); each class has a
    // slot, so asking costs an index, not a search.
    template <class T>
    T& GetOrCreateSystem() {
        const size_t slot = Detail::SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot])
            return *static_cast<T*>(systemSlots_[slot]);
        auto owned = std::make_unique<T>();
        T& system = *owned;
        ownedSystems_.push_back(std::move(owned));
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = &system;
        AddSystem(&system);
        return system;
    }

    // Routines.
    RoutineHandle StartRoutine(Routine routine, Component* owner = nullptr) {
        return routines_.Start(std::move(routine), owner);
    }
    void StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }
    void StopRoutinesOf(const Component* owner) { routines_.StopAllOf(owner); }
    bool IsRunning(RoutineHandle handle) const { return routines_.IsRunning(handle); }
    size_t activeRoutineCount() const { return routines_.activeCount(); }

    // Application.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // A non-zero exit code says the run ended because the game could not go on.
    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = std::max(exitCode_, exitCode);
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    std::function<void()> sendToBackgroundHandler;  // set by the backend
    void SendToBackground();

    // Bookkeeping for components (called by Node and Component).
    void RegisterBehaviour(Component* c) { frameLoop_.RegisterBehaviour(c); }
    void UnregisterBehaviour(Component* c) { frameLoop_.UnregisterBehaviour(c); }
    void QueueStart(Component* c) { frameLoop_.QueueStart(c); }

  private:
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);
    void TearDown(Node* node);
    void TearDownComponent(Component* c);
    void TearDownScene(Scene& scene);
    static void MarkDestroying(Node* node);
    void DestroyComponentsOf(Node* node);

    // The frame loop first: the scheduler measures waits on its time.
    FrameLoop frameLoop_;
    VirtualClock* virtualClock_ = dynamic_cast<VirtualClock*>(&frameLoop_.clock());
    RoutineScheduler routines_{frameLoop_.time()};
    DestroyQueue destroyQueue_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<std::unique_ptr<System>> ownedSystems_;
    std::vector<System*> systemSlots_;  // owned systems by their class's slot
    bool paused_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    World* previous_ = nullptr;
};

// Shorthands for the current world, as components call them.
inline void Destroy(Object* object, float delay = 0.0f) {
    World::Current().Destroy(object, delay);
}
inline void DestroyImmediate(Object* object) {
    World::Current().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(Node* node) {
    World::Current().DontDestroyOnLoad(node);
}

}  // namespace Engine
