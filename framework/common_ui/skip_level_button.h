#pragma once
// On the race overlay's skip button: watch a rewarded advert to win the level outright. The
// race all but freezes while the advert is requested and runs on when it fails.
#include "engine/core/component.h"

class SkipLevelButton : public Engine::Component {
  public:
    // Slow enough to stop the race in practice, while real-time waits still run.
    static constexpr float AD_REQUEST_TIME_SCALE = 0.001f;

    void Start() override;
    void OnPressed();
};
