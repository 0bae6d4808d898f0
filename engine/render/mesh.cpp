/*
 * Holds a mesh's arrays and keeps the version and, in part, the bounds in step with them.
 * SetTriangles checks indices against the vertices present at that moment and refreshes the
 * bounds, so vertices go in first. After a lone SetVertices the bounds stay as they were until
 * RecalculateBounds runs.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"
#include "engine/render/gpu_resources.h"

namespace Engine {

// Leaves the GPU names at 0 and the version at 1: a copy must not share buffers that both
// destructors would queue for deletion.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      triangles_(other.triangles_),
      bounds_(other.bounds_) {}

Mesh::~Mesh() {
    // Names from an earlier context are not queued, since the same numbers may now belong to other
    // objects.
    if (gpuEpoch == 0 || gpuEpoch != CurrentGpuEpoch()) return;
    auto& q = PendingGpuReleases();
    if (gpuVertexBuffer) q.buffers.push_back(gpuVertexBuffer);
    if (gpuIndexBuffer) q.buffers.push_back(gpuIndexBuffer);
    if (gpuVertexArray) q.vertexArrays.push_back(gpuVertexArray);
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    // Cuts off a trailing partial triangle: 8 indices become 6.
    triangles.resize(triangles.size() / 3 * 3);
    size_t kept = 0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        if (triangles[i] >= vertices_.size() || triangles[i + 1] >= vertices_.size() ||
            triangles[i + 2] >= vertices_.size())
            continue;
        // Compacts in place; kept never overtakes i, so no unread index is overwritten.
        for (int k = 0; k < 3; ++k) triangles[kept + k] = triangles[i + k];
        kept += 3;
    }
    if (kept != triangles.size())
        Log::Error("Mesh {}: {} triangles index past the {} vertices and were dropped", name,
                   (triangles.size() - kept) / 3, vertices_.size());
    triangles.resize(kept);
    triangles_ = std::move(triangles);
    ++version_;
    RecalculateBounds();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // SetVertices may have shrunk the array since the indices were checked.
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, which gives the weighting.
        const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) {
        const float len = glm::length(v);
        // Vertices without triangles, or whose faces cancel out, get +Y instead of a division by
        // zero.
        v = len > 1e-12f ? v / len : Vector3(0, 1, 0);
    }
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace Engine
