#pragma once
// A race without the menus: the game's managers, its level pool filled through the loading
// queue, the model handler with the 32 vehicle models, the player's vehicle and the level
// generator, in the current world, and on request the race camera. The level solver, the
// benchmarks, the tests and the window's race view race through it.
#include <string>

#include "engine/core/core.h"
#include "game/editor/model_handler.h"
#include "game/vehicle/vehicle.h"

class RaceRig {
  public:
    enum class Result { NONE, WON, FAILED };

    // With a camera, the game's camera rig (race camera and sun) comes in after the managers
    // and before the player's vehicle, in the game scene's order, so it takes its race pose
    // before the vehicle asks it to follow.
    explicit RaceRig(bool withCamera = false);

    // Loads the templates every rig instantiates into the process's cache: a process that
    // forks workers to race does it once before, instead of each worker for its first race.
    static void LoadTemplates();

    // PreInit and Init as the game raises them: the level is built, the editor is shown.
    void LoadLevel(int number);
    // Puts the dna's model on the player's vehicle at once.
    void SetDna(const std::string& dna);
    // FinishEditing and Start, then the tap that sets every vehicle going.
    void StartRace();

    Result result() const { return result_; }
    // Seconds of game time from the tap to the player's crossing.
    double raceTime() const { return finishedAt_ - startedAt_; }
    Vehicle* player() const { return player_.Get(); }
    ModelHandler* handler() const { return handler_.Get(); }
    Engine::Node* managers() const { return managers_.Get(); }

  private:
    Engine::Ref<Engine::Node> managers_;
    Engine::Ref<ModelHandler> handler_;
    Engine::Ref<Vehicle> player_;
    Result result_ = Result::NONE;
    double startedAt_ = 0, finishedAt_ = 0;
};
