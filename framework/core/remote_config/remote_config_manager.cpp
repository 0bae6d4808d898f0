/*
 * Turns the analytics service's remote config updates into a RemoteConfigReceived event that is
 * held back until loading has finished. Awake subscribes, each update starts a waiting routine,
 * and OnDestroy unsubscribes. GetConfig does not wait for any of this and asks the service
 * directly.
 */
#include "framework/core/remote_config/remote_config_manager.h"

#include "engine/assets/reflection.h"
#include "engine/platform/platform.h"
#include "framework/core/events/analytics_events.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/singleton/singleton.h"
#include "framework/core/startup/resource_manager.h"

namespace {

bool IsLoadingDone() {
    // Without a loading queue there is nothing to wait for.
    return !ResourceManager::instance || ResourceManager::instance->IsLoadingDone();
}

}  // namespace

void RemoteConfigManager::Awake() {
    Singleton::SetInstance(this, instance);
    Engine::AnalyticsService& facility = Engine::Platform::analytics();
    subscribedTo = &facility;
    listenerId = facility.AddRemoteConfigListener([self = Engine::Ref<RemoteConfigManager>(this)] {
        if (self) self->OnRemoteConfigUpdated();
    });
}

void RemoteConfigManager::OnDestroy() {
    Engine::AnalyticsService& facility = Engine::Platform::analytics();
    // The listener id belongs to the service that issued it, so nothing is removed when the
    // platform now returns a different one.
    if (&facility == subscribedTo) facility.RemoveRemoteConfigListener(listenerId);
}

std::string RemoteConfigManager::GetConfig(std::string_view key,
                                           std::string_view defaultValue) const {
    return Engine::Platform::analytics().GetRemoteConfigValue(key, defaultValue);
}

void RemoteConfigManager::OnRemoteConfigUpdated() {
    // A wait still running is replaced, so several updates during loading end in one event.
    StopRoutine(waiting);
    waiting = StartRoutine(RaiseWhenLoaded());
}

Engine::Routine RemoteConfigManager::RaiseWhenLoaded() {
    for (;;) {
        // Awaiting before the first check keeps the event out of the service's callback, even when
        // loading is already done.
        co_await Engine::EndOfFrame();
        if (IsLoadingDone()) break;
    }
    EventManager::Call<Events::Analytics::RemoteConfigReceived>();
}

void RegisterRemoteConfigManagerTypes() {
    Engine::Reflect::Component<RemoteConfigManager>("RemoteConfigManager");
}
