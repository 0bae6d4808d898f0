#pragma once
#include "framework/core/events/i_game_event.h"

namespace Events::DataStorage {

// A cloud save provider replaced the save files: every persisting manager reloads its own.
struct CloudSaveLoaded : IGameEvent {
    static constexpr std::string_view FullName = "Events.DataStorage.CloudSaveLoaded";
};

}  // namespace Events::DataStorage
