// Asset files are outside input: each is bounded in bytes, in JSON values and nesting (counted
// before the document is built, so an oversized one costs its text and no more), in template
// nodes, and must lie inside the asset folder once links are followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/ui/font.h"
#include "tests/support/asset_dir.h"

using namespace Engine;

namespace {

// Builds the oversized documents below; a count of 0 gives an empty string.
std::string Repeat(std::string_view piece, size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) out += piece;
    return out;
}

TEST(AssetBounds, OversizedFilesAndDocumentsAreRefusedBeforeTheyAreBuilt) {
    ::Test::TestWorld tw;
    const ::Test::AssetDir dir;
    struct Case {
        const char* path;
        std::string text;
        const char* message;
    };
    // Each document breaks one limit and stays within the others, so the message shows which check
    // refused it. Large is 4194304 spaces, which JSON ignores, plus two bytes. Values holds one
    // element more than the limit, Deep goes one level past 256, Crowd has 10001 children besides
    // its root, and Pile has 16001 components.
    const Case cases[] = {
        {"Config/Large", std::string(AssetFolder::kMaxFileBytes, ' ') + "{}",
         R"(Bad asset "Config/Large.json": 4194306 bytes is larger than the limit of 4194304)"},
        {"Config/Values", "[" + Repeat("0,", AssetFolder::kMaxJsonValues) + "0]",
         R"(Bad asset "Config/Values.json": more than 200000 values)"},
        {"Config/Deep", Repeat("[", 257) + Repeat("]", 257),
         R"(Bad asset "Config/Deep.json": nested deeper than 256)"},
        {"Levels/Crowd", R"({"children": [)" + Repeat("{},", TemplateLoader::kMaxNodes) + "{}]}",
         R"(Bad asset "Levels/Crowd.json", node "Node/Node": more than 10000 nodes)"},
        {"Levels/Pile",
         R"({"name": "Pile", "components": [)" +
             Repeat(R"({"type": "BoxCollider"},)", TemplateLoader::kMaxComponents) +
             R"({"type": "BoxCollider"}]})",
         R"(Bad asset "Levels/Pile.json", node "Pile": more than 16000 components)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dir.Write(std::string(c.path) + ".json", c.text);
        // Cleared for each case, so an earlier case's error cannot satisfy this one.
        tw.log().Clear();
        EXPECT_EQ(Resources::Load(c.path), nullptr);
        // A null result alone could come from some other failure, so the exact message is checked
        // too. If it is missing, the first logged entry is printed instead.
        EXPECT_TRUE(tw.log().Contains(LogLevel::Error, c.message))
            << (tw.log().entries.empty() ? "no error" : tw.log().entries[0].message);
    }
    // Just inside every bound still loads.
    dir.Write("Levels/Full.json",
              R"({"children": [)" + Repeat("{},", TemplateLoader::kMaxNodes - 2) + "{}]}");
    // 9998 repeated children, the last one and the root make exactly 10000 nodes.
    EXPECT_NE(Resources::Load("Levels/Full"), nullptr);
    dir.Write("Config/Nested.json", Repeat("[", 256) + Repeat("]", 256));
    // Exactly 256 levels, one fewer than Config/Deep. ReadJson is used so that the result rests on
    // the document alone.
    EXPECT_TRUE(AssetFolder::ReadJson("Config/Nested").has_value());
}

// Covers a link to a file inside the folder, a link to a file outside it, a linked directory and a
// linked font.
TEST(AssetBounds, LinksMayNotLeadOutOfTheAssetFolder) {
    ::Test::TestWorld tw;
    const ::Test::TempDir outside;
    std::filesystem::create_directories(outside.path() / "Props");
    // The outside files are well formed, so their contents give the loader no reason to refuse
    // them.
    std::ofstream(outside.path() / "Secret.json") << R"({"name": "Secret"})";
    std::ofstream(outside.path() / "Props" / "Brick.json") << R"({"name": "Brick"})";
    std::filesystem::copy_file(AssetFolder::root() / "Fonts/DejaVuSans.ttf",
                               outside.path() / "Font.ttf");
    const ::Test::AssetDir dir;
    dir.Write("Props/Real.json", R"({"name": "Real"})");
    const auto root = dir.path();
    std::filesystem::create_symlink(root / "Props/Real.json", root / "Props/Alias.json");
    std::filesystem::create_symlink(outside.path() / "Secret.json", root / "Props/Secret.json");
    // Here the directory is the link and Brick.json inside it is an ordinary file, so looking at
    // the last path element alone would miss it.
    std::filesystem::create_directory_symlink(outside.path() / "Props", root / "Linked");
    std::filesystem::create_directories(root / "Fonts");
    std::filesystem::create_symlink(outside.path() / "Font.ttf", root / "Fonts/Planted.ttf");

    EXPECT_NE(Resources::Load("Props/Alias"), nullptr) << "a link within the folder is fine";
    for (const char* path : {"Props/Secret", "Linked/Brick"}) {
        tw.log().Clear();
        EXPECT_EQ(Resources::Load(path), nullptr) << path;
        EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "leads outside the asset folder")) << path;
    }
    // Fonts are loaded through a different call than templates, so the same rule is checked there.
    // The message names the font, so the errors logged above cannot match it.
    EXPECT_EQ(Font::Load("Fonts/Planted"), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error,
                                  R"(Asset "Fonts/Planted.ttf" leads outside the asset folder)"));
}

}  // namespace
