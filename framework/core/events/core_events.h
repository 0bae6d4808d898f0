#pragma once
// Start-up, scenes and frames.
#include "framework/core/events/i_game_event.h"

namespace Events::Core {

// Raised by the bus every frame.
struct Tick : IGameEvent {
    static constexpr std::string_view FullName = "Events.Core.Tick";
};
// The game scene has loaded, or an in-place restart began (after End).
struct PreInit : IGameEvent {
    static constexpr std::string_view FullName = "Events.Core.PreInit";
};
// One frame after PreInit: every component puts itself back to its initial state.
struct Init : IGameEvent {
    static constexpr std::string_view FullName = "Events.Core.Init";
};
// First step of an in-place restart.
struct End : IGameEvent {
    static constexpr std::string_view FullName = "Events.Core.End";
};
struct SessionStart : IGameEvent {
    static constexpr std::string_view FullName = "Events.Core.SessionStart";
};

}  // namespace Events::Core
