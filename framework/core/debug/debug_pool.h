#pragma once
// The bookkeeping shared by the pooled debug lines and texts. Objects live under the root
// object "Debug" (kept across scene changes) and are never destroyed: one whose time is up is
// disabled and goes back to the pool, and a draw call that finds the pool empty first reclaims
// a dead one itself, resuming its search where the last call of the same frame stopped.
//
// An object drawn with duration 0 lasts one frame, above 0 that many seconds of real time, and
// a negative one until it is reclaimed by hand (never, here).
//
// `Derived` keeps its list of timed entries and its pool under its own names and hands them
// over through Entries() and Pool(); `Handle` names the entry's handle on its object.
#include <cstdint>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace DInternal {

template <class Derived, class T, class Time, Engine::Ref<T> Time::*Handle>
class DebugPoolUpdater : public Engine::Component {
  public:
    int32_t frameCounter = 0;
    int32_t lastCheckedAliveIndex = -1;

    void Start() override { StartRoutine(CountFrames()); }

    void Update() override {
        auto& entries = Entries();
        for (size_t i = entries.size(); i-- > 0;)
            if (IsDead(entries[i])) Release(i);
    }

    bool IsDead(const Time& t) const {
        if (!(t.*Handle)) return true;
        if (t.duration == 0) return frameCounter > t.startFrame;
        if (t.duration > 0)
            return static_cast<float>(Engine::Time::realtimeSinceStartup()) >=
                   t.startTime + t.duration;
        return false;
    }

    // Moves one dead object to the pool, searching on from where this frame's last search
    // stopped; false when every object from there on is alive.
    bool ReclaimDead() {
        auto& entries = Entries();
        for (auto i = static_cast<size_t>(lastCheckedAliveIndex + 1); i < entries.size(); ++i) {
            if (IsDead(entries[i])) {
                Release(i);
                // The entry after the reclaimed one now sits at i: it is the next to look at.
                lastCheckedAliveIndex = static_cast<int32_t>(i) - 1;
                return true;
            }
            lastCheckedAliveIndex = static_cast<int32_t>(i);
        }
        return false;
    }

    // A free object from the pool, else one made from `original` (or a bare node with a T)
    // under the updater's node; enabled and timed from now.
    T* Take(const Engine::TemplateRef& original, const char* bareName, float duration) {
        T* object = TakeFree();
        if (!object) {
            Engine::Node* node = original ? Engine::Instantiate(original, this->node()) : nullptr;
            if (!node) node = Engine::World::Current().CreateNode(bareName, this->node());
            object = node->template GetComponent<T>();
            if (!object) object = node->template AddComponent<T>();
        }
        object->SetEnabled(true);
        Time entry;
        entry.*Handle = object;
        entry.startFrame = frameCounter;
        entry.duration = duration;
        entry.startTime = static_cast<float>(Engine::Time::realtimeSinceStartup());
        Entries().push_back(entry);
        return object;
    }

  private:
    auto& Entries() { return static_cast<Derived&>(*this).Entries(); }
    auto& Pool() { return static_cast<Derived&>(*this).Pool(); }

    T* TakeFree() {
        auto& pool = Pool();
        while (!pool.empty() || ReclaimDead()) {
            Engine::Ref<T> object = pool.front();
            pool.erase(pool.begin());
            if (object) return object.Get();  // one someone destroyed is simply forgotten
        }
        return nullptr;
    }

    void Release(size_t index) {
        auto& entries = Entries();
        if (T* object = (entries[index].*Handle).Get()) {
            object->SetEnabled(false);
            Pool().push_back(object);
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    }

    Engine::Routine CountFrames() {
        while (true) {
            co_await Engine::EndOfFrame();
            ++frameCounter;
            lastCheckedAliveIndex = -1;
        }
    }
};

// The root object "Debug" the pooled objects live under: found, or made and kept across scene
// changes, with an updater `U` on it.
template <class U>
U& DebugUpdater(Engine::Ref<Engine::Node>& debugParent, Engine::Ref<U>& updater) {
    if (!updater) {
        Engine::World& world = Engine::World::Current();
        if (!debugParent) debugParent = world.dontDestroyOnLoadScene().Find("Debug");
        if (!debugParent) {
            debugParent = world.CreateNode("Debug");
            world.DontDestroyOnLoad(debugParent.Get());
        }
        updater = debugParent->template GetComponent<U>();
        if (!updater) updater = debugParent->template AddComponent<U>();
    }
    return *updater;
}

}  // namespace DInternal
