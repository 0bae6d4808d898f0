/*
 * Four components that share no state; each subscribes to the game phases on its first enabling,
 * and `registered_` keeps later ones from subscribing twice.
 */
#pragma once
// The editor's race, reset and restart buttons, and the container of the part buttons.
#include "engine/core/core.h"

class RaceButton final : public Engine::Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnButtonPressed();
    // The press without its transition; OnButtonPressed wraps this in one when it can.
    void ButtonAction();

  private:
    bool registered_ = false;
};

class ResetButton final : public Engine::Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void TaskOnClick();

  private:
    bool registered_ = false;
};

class RestartButton final : public Engine::Component {
  public:
    void OnEnable() override;

  private:
    void PopIn();
    bool registered_ = false;
};

class SwipeMenu final : public Engine::Component {
  public:
    void OnEnable() override;

  private:
    void SetEditorShown(bool shown);
    bool registered_ = false;
};
