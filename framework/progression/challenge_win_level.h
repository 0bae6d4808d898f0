#pragma once
// The challenge of this game: win the challenge's level.
#include "framework/progression/challenge.h"

class ChallengeWinLevel final : public Challenge {
  public:
    explicit ChallengeWinLevel(ListenerOwner owner);
    int32_t GetTargetProgress() const override { return 1; }
};
