#pragma once
// State that belongs to the current world rather than to the program: the world owns one value
// of each such type, made on first use, so a new world (a restart, the next test) starts clean.
//
//   struct Zones { std::vector<AdZone> list; };
//   Singleton::WorldState<Zones>().list.push_back(zone);
//
// Only while a world exists.
#include "engine/core/world.h"

namespace Singleton {

template <class T>
struct WorldStateSystem final : Engine::System {
    T value{};
};

template <class T>
T& WorldState() {
    return Engine::World::Current().GetOrCreateSystem<WorldStateSystem<T>>().value;
}

}  // namespace Singleton
