#pragma once
// What the game tells about one challenge.
#include <string>

class ChallengeData {
  public:
    virtual ~ChallengeData() = default;
    virtual std::string GetDescription() const = 0;
};
