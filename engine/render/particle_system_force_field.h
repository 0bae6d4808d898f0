#pragma once
// A point that pulls the particles of the systems naming it towards its node's position.
#include "engine/core/component.h"

namespace Engine {

class ParticleSystemForceField final : public Component {
  public:
    float gravity = 10.0f;  // acceleration towards the centre, units per second squared
    float endRange = 0.0f;  // particles farther than this are not pulled; 0 pulls at any range
};

}  // namespace Engine
