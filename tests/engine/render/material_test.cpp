/*
 * Checks material properties, the choice of shader program by name, and the sharing of materials
 * between renderers. Renderers may point at one shared material; asking a renderer for material()
 * gives it a private copy, and from then on its changes stay its own. Unknown names are tolerated:
 * a missing float reads as zero, and a missing shader falls back to Lit with a warning.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/test_world.h"

using namespace Engine;

TEST(Material, NamedPropertiesAndMainColour) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Amount"));
    EXPECT_EQ(m.GetFloat("_Amount"), 0.0f);
    m.SetFloat("_Amount", 0.75f);
    m.SetFloat("_Amount", 0.5f);
    EXPECT_EQ(m.GetFloat("_Amount"), 0.5f);
    m.SetColor("_Tint", {0, 1, 0, 1});
    EXPECT_EQ(m.GetColor("_Tint"), Color(0, 1, 0, 1));
    // "_Color" and the color member are one value under two names, so a write through the name
    // shows in the member.
    m.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(m.color, Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_TRUE(m.HasProperty("_Color"));
}

TEST(Material, ShaderNamesPickTheProgram) {
    ::Test::TestWorld tw;
    EXPECT_EQ(Material("Standard").shader(), ShaderKind::Lit);
    EXPECT_EQ(Material("Unlit/Texture").shader(), ShaderKind::Unlit);
    EXPECT_EQ(Material("Particles/Standard Unlit").shader(), ShaderKind::Particle);
    EXPECT_EQ(Material("Hidden/GrayscaleEffect").shader(), ShaderKind::Lit);
    // This has to run before the unknown name below, because the log keeps its entries. The Hidden
    // shader above also draws as Lit, but as a known name it brings no warning.
    EXPECT_FALSE(tw.log().Contains(LogLevel::Warning, "Unknown shader"));
    EXPECT_EQ(Material("Nonsense").shader(), ShaderKind::Lit);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Unknown shader Nonsense"));
}

TEST(MeshRenderer, ChangingMaterialGivesThisRendererItsOwn) {
    ::Test::TestWorld tw;
    auto shared = std::make_shared<Material>();
    shared->color = {0, 0, 1, 1};
    shared->mainTextureOffset = {0.25f, 0};
    auto* a = tw.world().CreateNode("A")->AddComponent<MeshRenderer>();
    auto* b = tw.world().CreateNode("B")->AddComponent<MeshRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;
    // The first call makes the copy and later calls return the same one, so the pointer stays
    // valid for further changes.
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->color, shared->color);  // starts as a copy
    EXPECT_EQ(own->mainTextureOffset, shared->mainTextureOffset);
    own->color = {1, 1, 0, 1};
    EXPECT_EQ(a->material(), own);
    // The other renderer still sees the shared blue after this one's copy turned yellow.
    EXPECT_EQ(b->sharedMaterial->color, Color(0, 0, 1, 1));
    // With no material at all, material() makes a default one.
    auto* c = tw.world().CreateNode("C")->AddComponent<MeshRenderer>();
    ASSERT_NE(c->material(), nullptr);
    EXPECT_EQ(c->material()->shader(), ShaderKind::Lit);
}
