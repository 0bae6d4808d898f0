#pragma once
// A small race built in code: the game's managers, ground pieces of chosen kinds, vehicles
// with real models, on the virtual clock at the physics step.
#include <string>

#include "engine/assets/assets.h"
#include "engine/physics/physics.h"
#include "framework/core/events/event_manager.h"
#include "framework/core/events/events.h"
#include "framework/core/events/message_manager.h"
#include "game/editor/model_handler.h"
#include "game/state/game_manager.h"
#include "game/vehicle/vehicle.h"
#include "tests/support/test_world.h"

namespace Test {

class RaceFixture {
  public:
    RaceFixture();

    Engine::World& world() { return tw.world(); }
    // A ground piece from z0 to z0 + length, as levels lay them.
    Engine::Node* AddGround(const std::string& kind, float z0, float length, float width = 60);
    // The player's vehicle, tagged "Player", with the model of a dna.
    Vehicle* AddPlayer(const std::string& dna);
    // A computer vehicle at (x, 0, z); it draws its model when the race begins.
    Vehicle* AddComputer(float x, float z = 0);
    void Raise(auto event) { EventManager::Call(event); }
    template <class T>
    void Raise() {
        EventManager::Call<T>();
    }
    // Init, FinishEditing, Start, and the tap that sets every vehicle going.
    void StartRace();
    void StepSeconds(double s) { tw.StepSeconds(s); }

    TestWorld tw{0.02f};
    Engine::Node* managers = nullptr;
    ModelHandler* handler = nullptr;
};

}  // namespace Test
