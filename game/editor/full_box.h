#pragma once
// A parts box: its lid opens and the part's pieces fly out when the part is switched on, and
// they fly back when it is switched off.
#include <vector>

#include "engine/core/core.h"

class FullBox final : public Engine::Component {
  public:
    static constexpr Engine::Vector3 CONTENTS_FINAL_POS{-998.3f, 0, 50};
    static constexpr float DELTA_MOVE_TIME = 0.05f;

    Engine::Ref<Engine::Node> lid, contents;
    std::vector<Engine::Ref<Engine::Node>> contentsChildren;
    std::vector<Engine::Vector3> contentsInitialPos, contentsInitialRot, contentsInitialScale;
    Engine::Vector3 lidInitialPos{0}, lidInitialRot{0};

    void Awake() override;
    void OnEnable() override;
    void MoveContents();
    void ResetContents();
    void ResetContentsTween();

  private:
    void RecordRestPose();
    Engine::Routine MoveContentsRoutine();
    Engine::Routine ResetContentsRoutine();
    bool registered_ = false;
};
