/*
 * Arithmetic and geometry helpers, most of which rest on the world box: GetBounds walks a node
 * tree, and GetFitScale and GetCenteredPosition derive their answers from it. A box is held as a
 * centre and half-sizes, so side lengths are twice the extents. Zero extents mean that a child has
 * nothing to show. The nodes are only read; applying a returned scale or position is up to the
 * caller.
 */
#include "framework/core/utils/d_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace Utils {

// The remainder takes the sign of n, so -7 % 5 is -2 and adding m gives 3. m must not be 0.
int32_t DMath::Mod(int32_t n, int32_t m) {
    const int32_t r = n % m;
    return r < 0 ? r + m : r;
}

float DMath::Mod(float n, float m) {
    const float r = std::fmod(n, m);
    return r < 0 ? r + m : r;
}

bool DMath::IsDivisible(float n, float m, float p) {
    const float r = std::fmod(n, m);
    // A remainder just short of m is close to a multiple too: 2.99 by 1 leaves 0.99, which is 0.01
    // from m. The r + m test does the same for negative n.
    return std::fabs(r) < p || std::fabs(r - m) < p || std::fabs(r + m) < p;
}

Engine::Vector2 DMath::RotateVector(const Engine::Vector2& vector, float angle) {
    const float rad = angle * Engine::Mathf::Deg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

Engine::Vector3 DMath::RotateVector(const Engine::Vector3& vector, float angle,
                                    const Engine::Vector3& axis) {
    // The scaled axis is read as three Euler angles, so it is a plain turn about the axis only
    // when that is a coordinate axis. A zero axis cannot be normalised.
    return Engine::QuaternionFromEuler(glm::normalize(axis) * angle) * vector;
}

namespace {

using Engine::Bounds;
using Engine::Vector3;

Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds Merge(const Bounds& a, const Bounds& b) {
    return FromMinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

template <class Points>
Bounds WorldBox(const Engine::Matrix4x4& m, const Points& points) {
    // The limits start inside out so that the first point sets both. No points would leave them
    // that way, so callers pass at least one.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vector3& p : points) {
        const Vector3 w = Vector3(m * glm::vec4(p, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return FromMinMax(lo, hi);
}

Bounds MeshBox(const Engine::Node& node, const Engine::Mesh& mesh, bool superAccurate) {
    const Engine::Matrix4x4& m = node.localToWorldMatrix();
    // Under rotation the corners of the local box can reach further than the mesh itself; boxing
    // the vertices avoids that at a cost per vertex. A mesh without vertices uses its corners.
    if (superAccurate && !mesh.vertices().empty()) return WorldBox(m, mesh.vertices());
    const Vector3 lo = mesh.bounds().min(), hi = mesh.bounds().max();
    std::vector<Vector3> corners;
    // The bits of i pick low or high per axis: 5 is binary 101, giving hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    return WorldBox(m, corners);
}

// The box of the node's own drawn model, if it draws one.
std::optional<Bounds> RendererBox(const Engine::Node& node, bool superAccurate) {
    if (!node.GetComponent<Engine::MeshRenderer>() || node.GetComponent<Engine::ParticleSystem>())
        return std::nullopt;
    const auto* filter = node.GetComponent<Engine::MeshFilter>();
    // A renderer without a mesh still counts as a box, so its position is merged with the
    // children's boxes.
    if (!filter || !filter->sharedMesh) return Bounds{node.position(), Vector3(0)};
    return MeshBox(node, *filter->sharedMesh, superAccurate);
}

}  // namespace

Engine::Bounds DMath::GetBounds(const Engine::Node& target, bool superAccurate) {
    const std::optional<Bounds> own = RendererBox(target, superAccurate);
    Bounds box = own.value_or(Bounds{target.position(), Vector3(0)});
    // While nothing is counted, the first child box replaces the starting point instead of
    // merging, so an empty parent far from its models does not stretch the result.
    bool counted = own.has_value();
    for (const auto& child : target.children()) {
        if (!child->activeSelf()) continue;
        const Bounds b = GetBounds(*child, superAccurate);
        // An empty child would otherwise pull the box out to its bare position. A flat model
        // passes, as just one of its extents is zero.
        if (b.extents == Vector3(0)) continue;
        box = counted ? Merge(box, b) : b;
        counted = true;
    }
    return box;
}

Engine::Vector3 DMath::GetFitScale(const Engine::Node& source,
                                   const Engine::Node& targetBoundsObject) {
    const Vector3 target = GetBounds(targetBoundsObject, true).extents * 2.0f;
    const Vector3 size = GetBounds(source, true).extents * 2.0f;
    float largest = std::max({size.x, size.y, size.z});
    // A source without size would divide by zero.
    if (largest == 0) largest = 1;
    // One factor for all axes keeps the proportions: a 4 x 2 x 6 target and a 1 x 5 x 3 source
    // give 2 / 5 = 0.4.
    return source.localScale() * (std::min({target.x, target.y, target.z}) / largest);
}

Engine::Vector3 DMath::GetCenteredPosition(const Engine::Node& source,
                                           const Engine::Vector3& targetPosition) {
    // The node's origin need not be its box centre, so the move is applied to the origin: at x 1
    // with centre 3, a target of 10 gives 8.
    return source.position() + (targetPosition - GetBounds(source, true).center);
}

Engine::Vector2 DMath::GetPerspectiveViewSize(const Engine::Camera& camera, float depth) {
    // The field of view is the vertical one: 90 degrees at depth 5 gives a height of 10.
    const float height = 2.0f * depth * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return {height * camera.aspect(), height};
}

Engine::Vector2 DMath::WorldToUi(const Engine::Vector3& worldPosition,
                                 const Engine::Camera& worldCamera,
                                 const Engine::Camera& uiCamera) {
    const Vector3 v = worldCamera.WorldToViewportPoint(worldPosition);
    const Vector3 ui = uiCamera.node()->position();
    const float size = uiCamera.orthographicSize;
    // Viewport 0.5 is the middle and orthographicSize is half the view height. With size 5 and
    // aspect 2, v.x = 1 lands 10 to the right of the camera. The camera's rotation is not taken
    // into account.
    return {ui.x + uiCamera.aspect() * (v.x - 0.5f) * 2.0f * size,
            ui.y + (v.y - 0.5f) * 2.0f * size};
}

}  // namespace Utils
