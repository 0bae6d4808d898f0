#pragma once
// Ripples a mesh (a water surface) with a sine of the distance from a centre, optionally only
// near (or away from) an effector object.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace Engine {
class Mesh;
}

class RippleDeformer final : public Engine::Component {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis DeformAxis = Axis::Y;
    float Frequency = 2;
    float Phaze = 1;
    float PeakMultiplier = 1;
    bool AnimatePhaze = false;
    float AnimationSpeed = 10;
    float OffsetA = 0, OffsetB = 0;
    bool isStatic = false;
    bool UseEffector = false;
    Engine::Ref<Engine::Node> Effector;
    float EffectorDistance = 3;
    bool InvertedEffector = false;
    Engine::AnimationCurve Refinecurve;

    Engine::Mesh* deformingMesh = nullptr;  // owned by this node's mesh filter
    std::vector<Engine::Vector3> originalVertices, displacedVertices;
    float normalizedCurve = 0, curveValue = 0;

    void Start() override;
    void FixedUpdate() override;
    void animateRipple();
    void Ripple();
    void RippleEffector();

  private:
    Engine::Vector3 Displaced(const Engine::Vector3& v, float strength) const;
    void Deform();
    void WriteBack();
};
