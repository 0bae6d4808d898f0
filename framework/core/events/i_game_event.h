#pragma once
// Base of every event record. A record is plain data made by the raiser for one raise; each
// record type names itself in `FullName` ("Events.Progression.Win") for the bus's messages.
#include <concepts>
#include <string_view>
#include <type_traits>

namespace Events {

struct IGameEvent {};

template <class T>
concept GameEvent = std::is_base_of_v<IGameEvent, T> && requires {
    { T::FullName } -> std::convertible_to<std::string_view>;
};

}  // namespace Events
