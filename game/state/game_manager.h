#pragma once
// The game's state machine: the play state and the level phase, a tap to start, the back key.
#include "engine/core/core.h"
#include "framework/core/singleton/singleton.h"

struct GameConfig {};

class GameManager final : public Engine::Component {
  public:
    enum class State {
        NONE = 0,
        LOADING = 1,
        PLAYING = 2,
        PAUSED = 3,
        WON = 4,
        FAILED = 5,
        READY_TO_PLAY = 6
    };
    enum class GameState { EDITOR = 0, RACE = 1 };

    static inline Singleton::Instance<GameManager> instance;

    GameConfig config;
    State state = State::NONE;
    GameState gameState = GameState::EDITOR;

    State GetState() const { return state; }
    // Whether the current world's game is in this state; false when there is none.
    static bool InState(State s) { return instance && instance->state == s; }
    GameState GetGameState() const { return gameState; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void RegisterListeners();
    void OnInit();
    void OnWin();
    void OnSkipLevel();
    bool registered_ = false;
};
