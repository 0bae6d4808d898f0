/*
 * Holds the parts of the event bus that do not depend on a record type: its identity, its
 * publication in Awake, removal by owner across the lists, and error logging.
 */
#include "framework/core/events/event_manager.h"

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "framework/core/singleton/singleton.h"

namespace {

// Starts at 1, because a list cache holding 0 has not been filled by any bus.
uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

EventManager::EventManager() : serial(NextSerial()) {}

EventManager::~EventManager() {
    // A bus destroyed after another has taken its place must leave the newer pointer alone.
    if (live == this) live = nullptr;
}

void EventManager::Awake() {
    Singleton::SetInstance(this, instance);
    live = this;
}

void EventManager::LogNoBus() {
    Engine::Log::Error("EventManager has no instance; the event is dropped");
}

size_t EventManager::NextTypeIndex() {
    static size_t next = 0;
    return next++;
}

void EventManager::RemoveListeners(ListenerOwner owner) {
    EventManager* bus = Bus();
    if (!bus) return;
    for (auto& list : bus->listeners)
        if (list) list->RemoveOwner(owner);
}

void EventManager::LogMissingData(std::string_view eventName, const ListenerOwner& owner) {
    Engine::Log::Error("Event {} has no additional data but {} is listening for it", eventName,
                       owner.ToString());
}

void EventManager::LogListenerException(std::exception_ptr exception) {
    // An exception_ptr can only be inspected by throwing it again.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Engine::Log::Exception(fmt::format("EventManager: {}", e.what()));
    } catch (...) {
        Engine::Log::Exception("EventManager: unknown exception in a listener");
    }
}

void RegisterEventManagerTypes() {
    Engine::Reflect::Component<EventManager>("EventManager");
}
