// The standard shapes every scene can name.
#include <array>

#include "engine/render/mesh.h"

namespace Engine {

namespace {

// Collects vertices and triangles, then hands them to one Mesh. v, n and uv run in parallel, one
// entry per vertex, and t holds indexes into them, three per triangle. Build moves all four out,
// so a builder serves for a single mesh.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // A quad a-b-c-d counter-clockwise seen from the side its normal points to.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Cut along the a-c diagonal; both triangles keep the winding of a-b-c-d.
        t.insert(t.end(), {a, b, c, a, c, d});
    }
    std::shared_ptr<Mesh> Build(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

// A grid of (cols x rows) cells on the plane spanned by u and w around the origin, facing n.
void Grid(Builder& b, Vector3 origin, Vector3 u, Vector3 w, Vector3 n, int cols, int rows) {
    // Indexes start after the vertices already present, which lets Cube put six grids into one
    // mesh: its second face starts at 4.
    const auto base = static_cast<uint32_t>(b.v.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float s = float(i) / float(cols), r = float(j) / float(rows);
            b.Add(origin + u * (s - 0.5f) + w * (r - 0.5f), n, {s, r});
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // The corners are a, its neighbour along u, and the two above them one row (cols + 1)
            // later. A single cell at base 0 gives 0, 1, 3, 2, which is counter-clockwise from n's
            // side only if cross(u, w) points along n.
            const uint32_t a = base + uint32_t(j * (cols + 1) + i);
            b.Quad(a, a + 1, a + uint32_t(cols) + 2, a + uint32_t(cols) + 1);
        }
}

std::shared_ptr<Mesh> Cube() {
    Builder b;
    // For each face: outward normal and two in-plane axes with cross(u, w) == normal.
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
        {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
    }};
    // Every face has four vertices of its own, 24 in all, because a corner needs a different
    // normal for each face it touches. Half the normal as origin gives a cube of side 1.
    for (const auto& f : faces) Grid(b, f[0] * 0.5f, f[1], f[2], f[0], 1, 1);
    return b.Build("Cube");
}

// Radius 0.5, in 13 rings of 17 vertices. A ring's last vertex repeats the first one's position
// with u = 1 instead of 0, so the texture does not run backwards across the seam.
std::shared_ptr<Mesh> Sphere() {
    Builder b;
    const int slices = 16, stacks = 12;
    for (int j = 0; j <= stacks; ++j) {
        const float phi = Mathf::PI * float(j) / float(stacks);  // from the south pole up
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2 * Mathf::PI * float(i) / float(slices);
            const Vector3 n{-std::sin(phi) * std::cos(theta), -std::cos(phi),
                            std::sin(phi) * std::sin(theta)};
            b.Add(n * 0.5f, n, {float(i) / float(slices), float(j) / float(stacks)});
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const uint32_t a = uint32_t(j * (slices + 1) + i);
            // The vertices of a pole ring fall together, so one triangle of each quad there has
            // practically no area.
            b.Quad(a, a + 1, a + uint32_t(slices) + 2, a + uint32_t(slices) + 1);
        }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    const int slices = 24;
    for (int i = 0; i <= slices; ++i) {
        const float theta = 2 * Mathf::PI * float(i) / float(slices);
        const Vector3 n{std::cos(theta), 0, -std::sin(theta)};
        b.Add(n * 0.5f + Vector3(0, -1, 0), n, {float(i) / float(slices), 0});
        b.Add(n * 0.5f + Vector3(0, 1, 0), n, {float(i) / float(slices), 1});
    }
    for (int i = 0; i < slices; ++i) {
        // Side vertices come in bottom, top pairs: slice i joins 2i and 2i + 1 to the next pair.
        const uint32_t a = uint32_t(2 * i);
        b.Quad(a, a + 2, a + 3, a + 1);
    }
    // The caps need their own rim vertices, since the side's normals point outwards and not along
    // Y. The side takes 50 vertices, so the top centre is 50, its rim 51 to 75, and the bottom
    // centre 76.
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n{0, y, 0};
        const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2 * Mathf::PI * float(i) / float(slices);
            b.Add({0.5f * std::cos(theta), y, -0.5f * std::sin(theta)}, n,
                  {0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
        }
        for (int i = 0; i < slices; ++i) {
            const uint32_t p = centre + 1 + uint32_t(i);
            // Both rims run the same way round, but the bottom is seen from below, so its last two
            // indexes swap to keep it facing outwards.
            if (y > 0)
                b.t.insert(b.t.end(), {centre, p, p + 1});
            else
                b.t.insert(b.t.end(), {centre, p + 1, p});
        }
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    // w runs along -Z because cross(+X, -Z) gives the +Y normal; +Z would turn the winding over.
    Grid(b, {0, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, 1, 0}, 10, 10);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    Grid(b, {0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1, 1);
    // Seen from the front (looking down +Z) the texture reads left to right.
    for (auto& t : b.uv) t.x = 1 - t.x;
    return b.Build("Quad");
}

}  // namespace

// The match is exact, including case, and goes through ToString so that each name is spelled once.
// A new shape must join this list to be found.
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name) {
    for (auto t : {PrimitiveType::Cube, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                   PrimitiveType::Plane, PrimitiveType::Quad})
        if (name == ToString(t)) return t;
    return std::nullopt;
}

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Cube";
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return Quad();
    }
    return Cube();
}

// Builds a shape on first request and keeps it for the rest of the program. Callers get the same
// Mesh, so a change to it shows everywhere; CreatePrimitive gives a separate one. The enum's
// values index the array and must stay below its size.
const std::shared_ptr<Mesh>& Mesh::SharedPrimitive(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 5> shared;
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) slot = CreatePrimitive(type);
    return slot;
}

}  // namespace Engine
