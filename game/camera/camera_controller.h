#pragma once
// Places the game camera for the editor and the race, and follows the player's vehicle.
#include "engine/core/core.h"

class MoveWithTag;

class CameraController final : public Engine::Component {
  public:
    static constexpr float RACE_FOV = 65.0f;
    static constexpr Engine::Vector3 RACE_LOCAL_ROT{90, 0, 0};
    static constexpr Engine::Vector3 MIN_RACE_LOCAL_POS{0, 28.5f, 0};
    static constexpr Engine::Vector3 MAX_RACE_LOCAL_POS{0, 33.5f, 0};
    static constexpr Engine::Vector3 RACE_PARENT_LOCAL_ROT{-65, -25, 5};
    static constexpr Engine::Vector3 MIN_RACE_PARENT_LOCAL_POS{3, 10, -4};
    static constexpr Engine::Vector3 MAX_RACE_PARENT_LOCAL_POS{5, 15, -4};

    Engine::Vector3 initialPosition{0}, initialAngles{0};
    Engine::Vector3 parentInitialPosition{0}, parentInitialAngles{0};
    float initialFarClipPlane = 1000.0f;
    // The main camera's editor field of view; the race widens it, each level start restores it.
    float initialFieldOfView = 60.0f;
    Engine::Ref<MoveWithTag> followComponent;

    void FollowPlayer();

    void Awake() override;
    void OnEnable() override;

  private:
    void OnInit();
    void OnFinishEditing();
    void SetFarClip(float distance);
    bool registered_ = false;
};
