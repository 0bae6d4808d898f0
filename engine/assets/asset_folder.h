#pragma once
// The read-only asset folder and reading JSON files from it.
//
// The folder is the one the RACER_ASSETS environment variable names, else the program's own
// (SetDefaultRoot), else "assets" in the working directory; SetRoot overrides them all. Asset
// paths are relative and use '/': "Levels/Level3" names <root>/Levels/Level3.json.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/read_context.h"

namespace Engine {

class AssetFolder {
  public:
    static const std::filesystem::path& root();
    // Also forgets every cached template, since they came from the old folder.
    static void SetRoot(std::filesystem::path root);
    // The program's own content folder, used unless RACER_ASSETS names another.
    static void SetDefaultRoot(std::filesystem::path root);

    // Asset paths come from content; only plain relative paths inside the folder are accepted.
    static bool IsSafePath(std::string_view path);
    // <root>/<path>.json
    static std::filesystem::path JsonFile(std::string_view path);
    // The file <root>/<path><extension> with every link followed, when it exists and still
    // lies inside the folder (a link in the folder may not lead out of it). Otherwise an error
    // naming the asset is logged and nothing returned.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::string_view extension);

    // Reads and parses <root>/<path>.json; on any fault logs an error naming the file and
    // returns nothing.
    static std::optional<Json> ReadJson(std::string_view path);
    // The text of <root>/<path>.json, with the same checks (a scene load parses it later).
    static std::optional<std::string> ReadText(std::string_view path);
    // Parses JSON text of a file (named in messages); the same checks as ReadJson.
    static std::optional<Json> ParseJson(std::string_view text, std::string_view fileName);

    // Bounds on one JSON asset, some twenty times what the largest shipped one needs: the file,
    // and the values and nesting of its document, counted before the document is built.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxJsonValues = 200000;
    static constexpr size_t kMaxJsonDepth = 256;
};

}  // namespace Engine
