#pragma once
// The event bus: typed records raised by one component and heard by any other.
//
//   EventManager::AddListener<Events::Progression::Win>(this, [this] { OnWin(); });
//   EventManager::AddListener<Events::Progression::Win>(this, [this](const
//   Events::Progression::Win& e) { ... }); EventManager::Call(Events::Progression::Win(5, false,
//   0)); EventManager::Call<Events::Core::Init>();        // a raise without a record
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
#include "framework/core/singleton/singleton.h"

class EventManager final : public Engine::Component {
  public:
    static inline Singleton::Instance<EventManager> instance;

    // One registration; fixed at construction, exactly one of the callbacks set.
    template <class T>
    class Listener {
      public:
        Listener(ListenerOwner owner, std::function<void()> callback)
            : owner_(owner), callbackNoData_(std::move(callback)) {}
        Listener(ListenerOwner owner, std::function<void(const T&)> callback)
            : owner_(owner), callbackWithData_(std::move(callback)) {}
        const ListenerOwner& Owner() const { return owner_; }
        const std::function<void()>& CallbackNoData() const { return callbackNoData_; }
        const std::function<void(const T&)>& CallbackWithData() const { return callbackWithData_; }

      private:
        ListenerOwner owner_;
        std::function<void()> callbackNoData_;
        std::function<void(const T&)> callbackWithData_;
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
        if (EventManager* bus = Bus())
            if (ListenerList<T>* list = bus->ExistingList<T>()) bus->Raise(*list, data);
    }
    template <Events::GameEvent T>
    static void Call(const T& data) {
        Call<T>(&data);
    }
    // Every listener of every type registered by this very object.
    static void RemoveListeners(ListenerOwner owner);

    EventManager();
    ~EventManager() override;
    void Awake() override;
    void Update() override { Call<Events::Core::Tick>(); }

    // How many listeners a type holds now, dead ones included until its next raise.
    template <Events::GameEvent T>
    size_t ListenerCount() {
        return CheckAddNewListenerList<T>().Count();
    }

  private:
    enum class SlotKind : unsigned char { NoData, WithData, Removed };
    struct ListenerListBase {
        virtual ~ListenerListBase() = default;
        virtual void RemoveOwner(const ListenerOwner& owner) = 0;
        uint64_t prunedAtRelease = ~uint64_t{0};  // release count at the last prune
        int raising = 0;                          // raises of this type in progress
        bool hasRemoved = false;                  // marked during a raise, erased after
        bool unsettled = false;                   // hasRemoved, or listeners wait in `added`
    };
    template <class T>
    struct ListenerList final : ListenerListBase {
        struct Slot {
            Listener<T> listener;
            SlotKind kind = SlotKind::NoData;
        };
        // Listeners live in `slots`, in order. One added while a raise of this type runs goes
        // to `added` instead, where its address holds while `slots` stays untouched under the
        // running callbacks; the outermost raise moves them over when it ends.
        std::vector<Slot> slots;
        std::vector<std::unique_ptr<Slot>> added;

        size_t Count() const { return slots.size() + added.size(); }
        Slot& At(size_t i) { return i < slots.size() ? slots[i] : *added[i - slots.size()]; }
        void Add(Slot slot) {
            if (raising > 0) {
                added.push_back(std::make_unique<Slot>(std::move(slot)));
                unsettled = true;
            } else {
                slots.push_back(std::move(slot));
            }
        }
        void RemoveOwner(const ListenerOwner& owner) override {
            for (size_t i = Count(); i-- > 0;)
                if (At(i).listener.Owner().IsSameAs(owner)) Remove(i);
            Settle();
        }
        void Remove(size_t i) {
            At(i).kind = SlotKind::Removed;
            hasRemoved = unsettled = true;
        }
        // Once no raise runs: drop removed listeners and take in the ones added meanwhile.
        void Settle() {
            if (unsettled && raising == 0) [[unlikely]]
                SettleNow();
        }
        void SettleNow() {
            unsettled = false;
            for (auto& slot : added) slots.push_back(std::move(*slot));
            added.clear();
            if (!hasRemoved) return;
            std::erase_if(slots, [](const Slot& s) { return s.kind == SlotKind::Removed; });
            hasRemoved = false;
        }
    };

    static EventManager* Bus() {
        if (!live) [[unlikely]]
            LogNoBus();
        return live;
    }
    static void LogNoBus();
    static size_t NextTypeIndex();
    template <class T>
    static size_t TypeIndex() {
        static const size_t index = NextTypeIndex();
        return index;
    }
    // The list of T in the bus last asked for it, so a raise skips the lookup. Keyed by the
    // bus's serial number, which no later bus shares.
    template <class T>
    struct ListCache {
        static inline uint64_t bus = 0;
        static inline ListenerList<T>* list = nullptr;
    };
    static void LogMissingData(std::string_view eventName, const ListenerOwner& owner);
    static void LogListenerException(std::exception_ptr exception);

    template <class T>
    ListenerList<T>& CheckAddNewListenerList() {
        if (ListCache<T>::bus == serial) [[likely]]
            return *ListCache<T>::list;
        ListCache<T>::bus = serial;
        ListCache<T>::list = &FindOrAddList<T>();
        return *ListCache<T>::list;
    }
    // Null while no listener of T was ever added to this bus: raising T then calls nobody,
    // and makes no list.
    template <class T>
    ListenerList<T>* ExistingList() {
        if (ListCache<T>::bus == serial) [[likely]]
            return ListCache<T>::list;
        const size_t index = TypeIndex<T>();
        if (index >= listeners.size() || !listeners[index]) return nullptr;
        ListCache<T>::bus = serial;
        ListCache<T>::list = static_cast<ListenerList<T>*>(listeners[index].get());
        return ListCache<T>::list;
    }
    template <class T>
    ListenerList<T>& FindOrAddList() {
        const size_t index = TypeIndex<T>();
        if (index >= listeners.size()) listeners.resize(index + 1);
        auto& list = listeners[index];
        if (!list) list = std::make_unique<ListenerList<T>>();
        return static_cast<ListenerList<T>&>(*list);
    }

    template <class T, class F>
    void Add(ListenerOwner owner, F callback) {
        auto& list = CheckAddNewListenerList<T>();
        Listener<T> listener(owner, std::move(callback));
        const auto kind = listener.CallbackWithData() ? SlotKind::WithData : SlotKind::NoData;
        list.Add({std::move(listener), kind});
        list.prunedAtRelease = ~uint64_t{0};  // an empty owner goes at the next raise
    }

    template <class T>
    void Raise(ListenerList<T>& list, const T* data) {
        // Nothing died since the last prune: no owner can have become gone.
        const uint64_t released = Engine::HandleTable::ReleaseCount();
        if (list.prunedAtRelease != released) {
            for (size_t i = list.Count(); i-- > 0;)
                if (list.At(i).listener.Owner().IsGone()) list.Remove(i);
            list.Settle();
            list.prunedAtRelease = released;
        }
        ++list.raising;
        // `slots` cannot change while a raise runs (removals only mark, additions go to
        // `added`); listeners added meanwhile are walked after it, their count re-read each step.
        for (const auto *slot = list.slots.data(), *end = slot + list.slots.size(); slot != end;
             ++slot)
            Dispatch(*slot, data, released);
        if (list.unsettled) [[unlikely]]
            for (size_t i = 0; i < list.added.size(); ++i) Dispatch(*list.added[i], data, released);
        --list.raising;
        list.Settle();
    }

    template <class T, class Slot>
    static void Dispatch(const Slot& slot, const T* data, uint64_t released) {
        // A listener may destroy another's owner outright; that one must not run.
        if (Engine::HandleTable::ReleaseCount() == released) [[likely]] {
            try {
                if (slot.kind == SlotKind::NoData) [[likely]] {
                    slot.listener.CallbackNoData()();
                    return;
                }
                if (slot.kind == SlotKind::WithData && data) {
                    slot.listener.CallbackWithData()(*data);
                    return;
                }
            } catch (...) {
                LogListenerException(std::current_exception());
                return;
            }
        }
        if (slot.kind == SlotKind::Removed || slot.listener.Owner().IsGone()) return;
        try {
            if (slot.kind == SlotKind::NoData) {
                slot.listener.CallbackNoData()();
            } else if (data) {
                slot.listener.CallbackWithData()(*data);
            } else {
                LogMissingData(T::FullName, slot.listener.Owner());
            }
        } catch (...) {
            LogListenerException(std::current_exception());
        }
    }

    // One list per record type, indexed by the type's index; made on first use, never removed.
    std::vector<std::unique_ptr<ListenerListBase>> listeners;
    const uint64_t serial;
    // The published bus, as a plain pointer for the raise path; cleared when it dies, so it
    // never outlives the component (the weak `instance` slot answers the same).
    static inline EventManager* live = nullptr;
};
