#pragma once
// Vertex arrays of a mesh. Triangles wind so that cross(b - a, c - a) points out of the surface.
// Every change bumps the version, so the window backend uploads again; deformers may rewrite
// the vertices every frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

enum class PrimitiveType { Cube, Cylinder, Sphere, Plane, Quad };

// Parses "Cube", "Cylinder", "Sphere", "Plane", "Quad".
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name);
const char* ToString(PrimitiveType type);

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Mesh {
  public:
    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    // A new mesh of the standard shapes: cube of side 1, sphere of diameter 1, cylinder of
    // diameter 1 and height 2, plane of 10 x 10 facing +Y, quad of 1 x 1 facing -Z.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // One shared, read-only instance per shape.
    static const std::shared_ptr<Mesh>& SharedPrimitive(PrimitiveType type);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    size_t vertexCount() const { return vertices_.size(); }

    // Normals and uvs shorter than the vertices are padded with zeros when drawn.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    // Indices past the vertex count are dropped with an error in the log.
    void SetTriangles(std::vector<uint32_t> triangles);
    void Clear();
    // Area-weighted normals of the triangles sharing each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    uint64_t version() const { return version_; }

    // Backend bookkeeping.
    uint32_t gpuVertexArray = 0;
    uint32_t gpuVertexBuffer = 0;
    uint32_t gpuIndexBuffer = 0;
    uint64_t gpuVersion = 0;
    uint32_t gpuEpoch = 0;

  private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace Engine
