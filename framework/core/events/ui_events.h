/*
 * Defines events about the covered world and gem particles; only AddGemParticlesWorld has fields,
 * the others say everything by their type.
 */
#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "framework/core/events/i_game_event.h"

namespace Events::UI {

struct WorldOccluded : IGameEvent {
    static constexpr std::string_view FullName = "Events.UI.WorldOccluded";
};
struct WorldNoLongerOccluded : IGameEvent {
    static constexpr std::string_view FullName = "Events.UI.WorldNoLongerOccluded";
};
struct GemParticleAbsorbed : IGameEvent {
    static constexpr std::string_view FullName = "Events.UI.GemParticleAbsorbed";
};
struct AddGemParticlesWorld : IGameEvent {
    static constexpr std::string_view FullName = "Events.UI.AddGemParticlesWorld";
    // Not explicit, so a bare Vector3 converts to this event with a particleCount of 0; pass both
    // to ask for particles.
    AddGemParticlesWorld(Engine::Vector3 position = {0, 0, 0}, int32_t particleCount = 0)
        : position(position), particleCount(particleCount) {}
    Engine::Vector3 position{0, 0, 0};  // world position where the gems appear
    int32_t particleCount = 0;
};

}  // namespace Events::UI
