/*
 * Moves a mesh's vertices along one axis by a sine wave and writes them back with fresh normals.
 * Start keeps a copy of the rest vertices, and each pass computes from that copy, so displacements
 * do not pile up. A static mesh is deformed once in Start; others are redone at each physics step,
 * so a moving effector or phase shows.
 */
#include "game/vehicle/ripple_deformer.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/render/render.h"

using namespace Engine;

void RippleDeformer::Start() {
    auto* filter = GetComponent<MeshFilter>();
    deformingMesh = filter ? filter->mesh() : nullptr;
    if (!deformingMesh) return;
    originalVertices = deformingMesh->vertices();
    displacedVertices.resize(originalVertices.size());
    if (isStatic) Deform();
}

void RippleDeformer::FixedUpdate() {
    if (isStatic || !deformingMesh) return;
    Deform();
    // The phase advances after the deform, so the first step still uses the configured Phaze.
    if (AnimatePhaze) animateRipple();
}

void RippleDeformer::animateRipple() {
    // With the default speed of 10, a 0.02 s step adds 0.2 radians.
    Phaze += Time::fixedDeltaTime() * AnimationSpeed;
}

void RippleDeformer::Deform() {
    UseEffector ? RippleEffector() : Ripple();
}

// The distance is measured in the plane across DeformAxis. With the default settings, vertex (3,
// 0, 4) has r = 5, so y changes by sin(2 * 5 + 1), almost -1.
Vector3 RippleDeformer::Displaced(const Vector3& v, float strength) const {
    Vector3 out = v;
    float a = 0, b = 0;
    switch (DeformAxis) {
        case Axis::X:
            a = v.y + OffsetA;
            b = v.z + OffsetB;
            break;
        case Axis::Y:
            a = v.x + OffsetA;
            b = v.z + OffsetB;
            break;
        case Axis::Z:
            a = v.x + OffsetA;
            b = v.y + OffsetB;
            break;
    }
    const float r = std::sqrt(a * a + b * b);
    out[static_cast<int>(DeformAxis)] +=
        std::sin(Frequency * r + Phaze) * PeakMultiplier * strength;
    return out;
}

void RippleDeformer::Ripple() {
    for (size_t i = 0; i < originalVertices.size(); ++i)
        displacedVertices[i] = Displaced(originalVertices[i], 1);
    WriteBack();
}

void RippleDeformer::RippleEffector() {
    Node* effector = Effector.Get();
    // Without an effector, or with a distance that cannot be divided by, the whole mesh ripples at
    // full strength.
    if (!effector || EffectorDistance <= 0) {
        Ripple();
        return;
    }
    const Vector3 centre = effector->position();
    for (size_t i = 0; i < originalVertices.size(); ++i) {
        const Vector3& v = originalVertices[i];
        // Vertices are local, so they go to world space before being compared with the effector's
        // position.
        const float d = glm::length(node()->TransformPoint(v) - centre);
        const bool inside = d <= EffectorDistance;
        if (InvertedEffector ? d >= EffectorDistance : inside) {
            // Inside, the curve input runs from 0 at the effector to 1 at the edge. Inverted, it
            // starts at 0 on the edge and can pass 1: with distance 3, a vertex 9 away gives 2.
            normalizedCurve =
                InvertedEffector ? (d - EffectorDistance) / EffectorDistance : d / EffectorDistance;
            curveValue = Refinecurve.Evaluate(normalizedCurve);
            displacedVertices[i] = Displaced(v, curveValue);
        } else {
            displacedVertices[i] = v;
        }
    }
    WriteBack();
}

void RippleDeformer::WriteBack() {
    deformingMesh->SetVertices(displacedVertices);
    deformingMesh->RecalculateNormals();
}

void RegisterRippleDeformerTypes() {
    Reflect::Enum<RippleDeformer::Axis>("RippleAxis", {{"X", RippleDeformer::Axis::X},
                                                       {"Y", RippleDeformer::Axis::Y},
                                                       {"Z", RippleDeformer::Axis::Z}});
    Reflect::Component<RippleDeformer>("RippleDeformer")
        .Field("DeformAxis", &RippleDeformer::DeformAxis)
        .Field("Frequency", &RippleDeformer::Frequency)
        .Field("Phaze", &RippleDeformer::Phaze)
        .Field("PeakMultiplier", &RippleDeformer::PeakMultiplier)
        .Field("AnimatePhaze", &RippleDeformer::AnimatePhaze)
        .Field("AnimationSpeed", &RippleDeformer::AnimationSpeed)
        .Field("OffsetA", &RippleDeformer::OffsetA)
        .Field("OffsetB", &RippleDeformer::OffsetB)
        .Field("isStatic", &RippleDeformer::isStatic)
        .Field("UseEffector", &RippleDeformer::UseEffector)
        .Field("Effector", &RippleDeformer::Effector)
        .Field("EffectorDistance", &RippleDeformer::EffectorDistance)
        .Field("InvertedEffector", &RippleDeformer::InvertedEffector);
}
