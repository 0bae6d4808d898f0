/*
 * Checks the built-in shapes, the normals computed from triangles, and the handling of bad indices
 * and shared meshes. Geometry goes in through SetVertices and SetTriangles, and normals follow
 * only when RecalculateNormals is called. Filters with the same primitive share one mesh until
 * mesh() is asked for a writable one, which gives that filter its own copy.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/test_world.h"

using namespace Engine;

TEST(Mesh, PrimitivesAreClosedOutwardShapesOfTheStandardSizes) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}},
        {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        auto m = Mesh::CreatePrimitive(c.type);
        ASSERT_FALSE(m->triangles().empty());
        EXPECT_EQ(m->triangles().size() % 3, 0u);
        EXPECT_EQ(m->normals().size(), m->vertexCount());
        // Extents are half sizes, so they are doubled to compare with the full size. A plane has
        // no height and a quad no depth.
        const Vector3 size = m->bounds().extents * 2.0f;
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        // Every triangle winds so that its face normal agrees with its vertices' normals.
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product of two edges points to the side the winding faces; a positive dot
            // product with the summed corner normals means both agree.
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // A triangle without area has no direction to compare.
            if (glm::length(face) < 1e-6f) continue;  // degenerate pole triangles
            ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0)
                << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(PrimitiveTypeFromName("Cylinder"), PrimitiveType::Cylinder);
    EXPECT_FALSE(PrimitiveTypeFromName("Teapot").has_value());
}

TEST(Mesh, RecalculateNormalsFollowsWrittenVertices) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    // The order 0, 2, 1 makes the normal point up: the edges (0,0,1) and (1,0,0) have the cross
    // product (0,1,0).
    m.SetTriangles({0, 2, 1});
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 3u);
    EXPECT_NEAR(m.normals()[0].y, 1.0f, 1e-6f);
    const uint64_t before = m.version();
    // Tilting the triangle turns its normals with it.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.RecalculateNormals();
    // The edges are now (0,1,0) and (1,0,0), whose cross product is (0,0,-1).
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);
    EXPECT_GT(m.version(), before);
}

TEST(Mesh, TrianglesPastTheVerticesAreDropped) {
    ::Test::TestWorld tw;
    Mesh m;
    m.name = "Broken";
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Of these seven indices only 0, 1, 2 is usable: the second triangle names vertex 7 of a mesh
    // with three, and the last index has no partners.
    m.SetTriangles({0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Broken"));
}

TEST(MeshFilter, WritableMeshIsThisNodesOwnCopy) {
    ::Test::TestWorld tw;
    auto* a = tw.world().CreateNode("A")->AddComponent<MeshFilter>();
    auto* b = tw.world().CreateNode("B")->AddComponent<MeshFilter>();
    a->SetPrimitive(PrimitiveType::Quad);
    b->SetPrimitive(PrimitiveType::Quad);
    const auto shared = Mesh::SharedPrimitive(PrimitiveType::Quad);
    Mesh* own = a->mesh();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->mesh(), own);  // the copy is made once
    // This is a copy of the vertices; the edit reaches the mesh only through SetVertices.
    auto verts = own->vertices();
    verts[0].y += 5;
    own->SetVertices(verts);
    EXPECT_EQ(b->sharedMesh, shared);
    EXPECT_NE(shared->vertices()[0].y, own->vertices()[0].y);
    // Assigning another shared mesh makes the next write copy again.
    a->SetPrimitive(PrimitiveType::Cube);
    // The earlier private copy does not stick: after a new shared mesh, mesh() copies that one in
    // turn.
    EXPECT_NE(a->mesh(), Mesh::SharedPrimitive(PrimitiveType::Cube).get());
}
