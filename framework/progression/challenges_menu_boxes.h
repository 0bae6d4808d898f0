#pragma once
// The two boxes that open over the challenges list: the challenge box, with the challenge's
// number, description and start button, and the video box, whose button unlocks a challenge
// for a rewarded advert. Both sit on a canvas group under the menu.
#include <cstdint>

#include "engine/core/component.h"

class ChallengesMenu;

class ChallengesMenuChallengeBox final : public Engine::Component {
  public:
    void OnOpen(int32_t challengeIndex);
};

class ChallengesMenuVideoLockBox final : public Engine::Component {
  public:
    void OnOpen(int32_t challengeIndex);
    void OnClosePressed();
    // After the advert was watched to its end.
    void OnVideoWatched(int32_t challengeIndex);
};
