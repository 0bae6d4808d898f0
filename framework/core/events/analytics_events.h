#pragma once
#include "framework/core/events/i_game_event.h"

namespace Events::Analytics {

// Remote values are in and the loading queue is done.
struct RemoteConfigReceived : IGameEvent {
    static constexpr std::string_view FullName = "Events.Analytics.RemoteConfigReceived";
};

}  // namespace Events::Analytics
