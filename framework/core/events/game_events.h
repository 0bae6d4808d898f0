#pragma once
// The race game's events.
#include <string>
#include <utility>

#include "framework/core/events/i_game_event.h"

namespace Events::Game {

struct SelectVehicle : IGameEvent {
    static constexpr std::string_view FullName = "Events.Game.SelectVehicle";
    SelectVehicle(std::string vehicle = {}, bool value = false)
        : vehicle(std::move(vehicle)), value(value) {}
    std::string vehicle;  // one part letter from "BHORT"
    bool value = false;   // true when the part was switched on
};
struct FinishEditing : IGameEvent {
    static constexpr std::string_view FullName = "Events.Game.FinishEditing";
};
struct ResetSelections : IGameEvent {
    static constexpr std::string_view FullName = "Events.Game.ResetSelections";
};
// The player's vehicle picked up a key on the track.
struct KeyCollected : IGameEvent {
    static constexpr std::string_view FullName = "Events.Game.KeyCollected";
};

}  // namespace Events::Game
