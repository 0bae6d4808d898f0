#pragma once
// Lets the game name its levels in analytics reports: the game's own component derives from
// this one and answers the id of the level being played ("Level_0007").
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/singleton/singleton.h"

class AnalyticsExtensionsBase : public Engine::Component {
  public:
    static inline Singleton::Instance<AnalyticsExtensionsBase> instance;

    void Awake() override;
    // "" unless a game names its levels.
    virtual std::string GetCurrentLevelId() { return {}; }
};
