#pragma once
// The strip kept free for the banner advert; it removes itself when no banner can show, so
// the layout closes up. Checks when it first starts and on every scene Init.
#include "engine/core/component.h"

class AdBar : public Engine::Component {
  public:
    void Start() override;

  private:
    void Refresh();
};
