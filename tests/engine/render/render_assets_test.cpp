/*
 * Loads JSON templates from a temporary asset folder and checks that each component type receives
 * its fields. Assets are written first, then loaded by path without extension and cloned into the
 * world, and the clone's components are inspected. A template with a bad value does not load at
 * all, and the error has to name both the field and the asset. The clips it refers to must exist
 * on disk before the load.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "tests/support/asset_dir.h"

using namespace Engine;

namespace {

// Writes a playable file of silence: 1600 bytes of 16-bit mono at 8000 samples per second are 800
// samples, or 0.1 s. The numbers go out in memory order, which matches the format on a
// little-endian machine.
void WriteSilentWav(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    const uint32_t rate = 8000, bytes = 1600;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts everything after itself: 36 more header bytes plus 1600 of data, 1636.
    // The format block is 16 bytes long and says uncompressed, one channel, the rate, and 16000
    // bytes per second.
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2);
    u16(2), u16(16), f.write("data", 4), u32(bytes);
    f.write(std::string(bytes, '\0').data(), bytes);
}

}  // namespace

TEST(RenderAssets, TemplatesBuildRenderersCamerasLightsParticlesAndSources) {
    ::Test::TestWorld tw;
    ::Test::AssetDir assets;
    // The audio source below names this clip as "Sounds/Click", without the extension.
    WriteSilentWav(assets.path() / "Sounds" / "Click.wav");
    assets.Write("Props/Lamp.json", R"({
        "name": "Lamp",
        "components": [
            {"type": "MeshFilter", "mesh": "Cylinder"},
            {"type": "MeshRenderer", "material": {"shader": "Unlit/Color", "color": [1, 0.5, 0, 1],
                                                  "mainTextureOffset": [0.25, 0], "floats": {"_Glow": 2}}},
            {"type": "Light", "color": [1, 1, 0.8, 1], "intensity": 0.5},
            {"type": "AudioSource", "clip": "Sounds/Click", "volume": 0.25, "pitch": 1.5, "loop": true}
        ],
        "children": [
            {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 65, "farClipPlane": 50,
                                            "backgroundColor": [0, 0, 0, 1], "clearFlags": "Depth",
                                            "orthographic": true, "orthographicSize": 7}]},
            {"name": "Pull", "components": [{"type": "ParticleSystemForceField", "gravity": 3}]},
            {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                "rateOverTime": 0, "bursts": [{"time": 0, "count": 4}], "shape": "Sphere",
                "simulationSpace": "World", "externalForces": [{"ref": "../Pull"}]}]}
        ]})");
    Node* lamp = Instantiate(Resources::Load("Props/Lamp"));
    ASSERT_NE(lamp, nullptr);
    auto* filter = lamp->GetComponent<MeshFilter>();
    // A mesh given by primitive name is the shared instance itself, not a copy, so clones cost no
    // extra geometry.
    EXPECT_EQ(filter->sharedMesh, Mesh::SharedPrimitive(PrimitiveType::Cylinder));
    auto* renderer = lamp->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer->sharedMaterial);
    EXPECT_EQ(renderer->sharedMaterial->shader(), ShaderKind::Unlit);
    EXPECT_EQ(renderer->sharedMaterial->color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(renderer->sharedMaterial->mainTextureOffset, Vector2(0.25f, 0));
    EXPECT_EQ(renderer->sharedMaterial->GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(lamp->GetComponent<Light>()->intensity, 0.5f);
    auto* source = lamp->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    // The length comes from the WAV data: 800 samples at 8000 per second.
    EXPECT_NEAR(source->clip->length(), 0.1f, 1e-6f);
    EXPECT_TRUE(source->loop);
    auto* cam = lamp->Find("Eye")->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 65);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    EXPECT_TRUE(cam->orthographic);
    auto* sparks = lamp->Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_EQ(sparks->externalForces.size(), 1u);
    // The path "../Pull" starts at the node that holds the system. It must lead to the clone's own
    // Pull, not to the template's, or each clone would be drawn to the wrong field.
    EXPECT_EQ(sparks->externalForces[0].Get(),
              lamp->Find("Pull")->GetComponent<ParticleSystemForceField>());
    EXPECT_FALSE(sparks->isPlaying());
    sparks->Play();
    tw.Step();
    // The burst at time 0 fires in the first step, and with a rate of 0 nothing adds to its 4
    // particles.
    EXPECT_EQ(sparks->particleCount(), 4);

    // Two clones share the template's material until one is changed.
    Node* other = Instantiate(Resources::Load("Props/Lamp"));
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->sharedMaterial, renderer->sharedMaterial);
    // Calling material() gives this clone its own copy before the colour is written; writing
    // through sharedMaterial would recolour both lamps.
    other->GetComponent<MeshRenderer>()->material()->color = Color::Black();
    EXPECT_EQ(renderer->sharedMaterial->color, Color(1, 0.5f, 0, 1));
}

TEST(RenderAssets, BadValuesNameTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    // Each component is paired with the field its error must mention: an unknown mesh, a misspelt
    // key, an unknown flag, a missing clip, and a clip path that climbs out of the asset folder.
    const Case cases[] = {
        {R"({"type": "MeshFilter", "mesh": "Teapot"})", "mesh"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0, 1]}})", "colour"},
        {R"({"type": "Camera", "clearFlags": "Sky"})", "clearFlags"},
        {R"({"type": "AudioSource", "clip": "Sounds/Missing"})", "clip"},
        {R"({"type": "AudioSource", "clip": "../../etc/passwd"})", "clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        ::Test::TestWorld tw;
        ::Test::AssetDir assets;
        // The component is wrapped in the smallest template that can hold it, so nothing else can
        // cause the failure.
        assets.Write("Props/Bad.json", std::string(R"({"components": [)") + c.component + "]}");
        // One bad value rejects the whole template; callers get null, not a partly built node.
        EXPECT_EQ(Resources::Load("Props/Bad"), nullptr);
        bool named = false;
        // The field and the asset path must stand in the same error entry. The world is new for
        // each case, so an earlier case's message cannot satisfy this one.
        for (const auto& e : tw.log().entries)
            if (e.level == LogLevel::Error && e.message.find(c.field) != std::string::npos &&
                e.message.find("Props/Bad") != std::string::npos)
                named = true;
        EXPECT_TRUE(named);
    }
}
