#pragma once
// The event bus: typed records raised by one component and heard by any other.
//
//   EventManager::AddListener<Events::Progression::Win>(this, [this] { OnWin(); });
//   EventManager::AddListener<Events::Progression::Win>(this, [this](const Events::Progression::Win& e) { ... });
//   EventManager::Call(Events::Progression::Win(5, false, 0));
//   EventManager::Call<Events::Core::Init>();        // a raise without a record
//
// Listeners whose owner (a node or component) was destroyed are dropped by the bus at the next
// raise of their type, so nobody unregisters. Raising is re-entrant, a listener added during a
// raise of its type is called in that raise, and a listener that throws is logged while the
// others still run. A raise allocates nothing.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/events/core_events.h"
#include "framework/core/events/i_game_event.h"
#include "framework/core/events/listener_owner.h"

class EventManager final : public Engine::Component {
public:
    static inline Engine::Ref<EventManager> instance;

    template <class T>
    class Listener {
    public:
        Listener(ListenerOwner owner, std::function<void()> callback)
            : Owner(owner), CallbackNoData(std::move(callback)) {}
        Listener(ListenerOwner owner, std::function<void(const T&)> callback)
            : Owner(owner), CallbackWithData(std::move(callback)) {}
        const ListenerOwner Owner;
        const std::function<void()> CallbackNoData;
        const std::function<void(const T&)> CallbackWithData;
    };

    template <Events::GameEvent T>
    static void AddListener(ListenerOwner owner, std::function<void()> callback) {
        if (EventManager* bus = Bus()) bus->Add<T>(owner, std::move(callback));
    }
    template <Events::GameEvent T>
    static void AddListener(ListenerOwner owner, std::function<void(const T&)> callback) {
        if (EventManager* bus = Bus()) bus->Add<T>(owner, std::move(callback));
    }
    // Raises T; `data` may be null, which data listeners hear about as an error.
    template <Events::GameEvent T>
    static void Call(const T* data = nullptr) {
        if (EventManager* bus = Bus()) bus->Raise(bus->CheckAddNewListenerList<T>(), data);
    }
    template <Events::GameEvent T>
    static void Call(const T& data) {
        Call<T>(&data);
    }
    // Every listener of every type registered by this very object.
    static void RemoveListeners(ListenerOwner owner);

    void Awake() override;
    void Update() override { Call<Events::Core::Tick>(); }

    // How many listeners a type holds now, dead ones included until its next raise.
    template <Events::GameEvent T>
    size_t ListenerCount() {
        return CheckAddNewListenerList<T>().slots.size();
    }

private:
    struct ListenerListBase {
        virtual ~ListenerListBase() = default;
        virtual void RemoveOwner(const ListenerOwner& owner) = 0;
        uint64_t prunedAtRelease = ~uint64_t{0};  // release count at the last prune
        int raising = 0;                           // raises of this type in progress
        bool hasRemoved = false;                   // slots marked during a raise, erased after
    };
    template <class T>
    struct ListenerList final : ListenerListBase {
        struct Slot {
            std::unique_ptr<Listener<T>> listener;  // stable while its callback runs
            bool removed = false;
        };
        std::vector<Slot> slots;
        void RemoveOwner(const ListenerOwner& owner) override {
            for (size_t i = slots.size(); i-- > 0;)
                if (slots[i].listener->Owner.IsSameAs(owner)) Remove(i);
            Compact();
        }
        void Remove(size_t i) {
            slots[i].removed = true;
            hasRemoved = true;
        }
        void Compact() {
            if (raising > 0 || !hasRemoved) return;
            std::erase_if(slots, [](const Slot& s) { return s.removed; });
            hasRemoved = false;
        }
    };

    static EventManager* Bus();
    static size_t NextTypeIndex();
    template <class T>
    static size_t TypeIndex() {
        static const size_t index = NextTypeIndex();
        return index;
    }
    static void LogMissingData(std::string_view eventName, const ListenerOwner& owner);
    static void LogListenerException(std::exception_ptr exception);

    template <class T>
    ListenerList<T>& CheckAddNewListenerList() {
        const size_t index = TypeIndex<T>();
        if (index >= listeners.size()) listeners.resize(index + 1);
        auto& list = listeners[index];
        if (!list) list = std::make_unique<ListenerList<T>>();
        return static_cast<ListenerList<T>&>(*list);
    }

    template <class T, class F>
    void Add(ListenerOwner owner, F callback) {
        auto& list = CheckAddNewListenerList<T>();
        list.slots.push_back({std::make_unique<Listener<T>>(owner, std::move(callback))});
        list.prunedAtRelease = ~uint64_t{0};  // an empty owner goes at the next raise
    }

    template <class T>
    void Raise(ListenerList<T>& list, const T* data) {
        // Nothing died since the last prune: no owner can have become gone.
        const uint64_t released = Engine::HandleTable::ReleaseCount();
        if (list.prunedAtRelease != released) {
            for (size_t i = list.slots.size(); i-- > 0;)
                if (!list.slots[i].removed && list.slots[i].listener->Owner.IsGone()) list.Remove(i);
            list.Compact();
            list.prunedAtRelease = released;
        }
        ++list.raising;
        for (size_t i = 0; i < list.slots.size(); ++i) {  // the length is re-read every step
            if (list.slots[i].removed) continue;
            const Listener<T>& listener = *list.slots[i].listener;
            // A listener may destroy another's owner outright; that one must not run.
            if (Engine::HandleTable::ReleaseCount() != released && listener.Owner.IsGone()) continue;
            try {
                if (listener.CallbackWithData) {
                    if (!data) {
                        LogMissingData(T::FullName, listener.Owner);
                        continue;
                    }
                    listener.CallbackWithData(*data);
                } else {
                    listener.CallbackNoData();
                }
            } catch (...) {
                LogListenerException(std::current_exception());
            }
        }
        --list.raising;
        list.Compact();
    }

    // One list per record type, indexed by the type's index; made on first use, never removed.
    std::vector<std::unique_ptr<ListenerListBase>> listeners;
};
