#pragma once
// Remote values from the analytics facility, as text. When new values arrive it raises
// Events.Analytics.RemoteConfigReceived once the start-up loading queue is done, so every
// manager has its state by the time listeners act on the values.
//
//   const std::string max = RemoteConfigManager::instance->GetConfig("ad_max", "0");
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/singleton/singleton.h"

namespace Engine {
class AnalyticsService;
}

class RemoteConfigManager final : public Engine::Component {
  public:
    static inline Singleton::Instance<RemoteConfigManager> instance;

    // The facility's value for `key`, or `defaultValue` when it has none.
    std::string GetConfig(std::string_view key, std::string_view defaultValue) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnRemoteConfigUpdated();
    Engine::Routine RaiseWhenLoaded();

    Engine::RoutineHandle waiting;
    // The facility heard, compared by address only: it may be gone before this is.
    const Engine::AnalyticsService* subscribedTo = nullptr;
    size_t listenerId = 0;
};
