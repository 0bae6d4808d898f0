#pragma once
// An advert badge on a button: the node's own image shows the advert icon, except in Google
// Play builds, where the child "Text" names the advert in words instead.
#include "engine/core/component.h"

class AdIcon final : public Engine::Component {
  public:
    void Start() override;
    // Active: the image shows and "Text" hides; inactive: the other way round.
    void SetIconActive(bool active);
};
