/*
 * Turns relative asset paths into files under one process-wide root folder and reads their JSON
 * within limits on size, value count and nesting. ReadJson chains ReadText and ParseJson; ReadText
 * goes through Resolve, which checks the spelling of the path first and then where it really leads
 * on disk. ParseJson scans the text with JsonBounds before it lets the library build a document.
 * Faults are logged where they are found and come back as an empty result, so callers need not log
 * them again.
 */
#include "engine/assets/asset_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace Engine {

namespace {
// A variable that is set but empty counts as unset.
const char* EnvironmentRoot() {
    const char* env = std::getenv("RACER_ASSETS");
    return env && *env ? env : nullptr;
}

// Built on first use from the environment as it is then. The reference is mutable because SetRoot
// assigns through it.
std::filesystem::path& Root() {
    static std::filesystem::path root = [] {
        const char* env = EnvironmentRoot();
        return std::filesystem::path(env ? env : "assets");
    }();
    return root;
}
// Walks a document without building it and stops at the first value past the bounds, so an
// oversized document costs its text and no more. Syntax errors are left to the real parse.
class JsonBounds final : public nlohmann::json_sax<Json> {
  public:
    std::string exceeded;  // what went over, once stopped

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // Stops the scan but leaves `exceeded` empty, which is how ParseJson tells a syntax error from
    // a broken limit.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Value() {
        // Counts before comparing, so value 200000 still passes and the next one ends the scan:
        // returning false makes sax_parse stop.
        if (++values_ <= AssetFolder::kMaxJsonValues) return true;
        exceeded = fmt::format("more than {} values", AssetFolder::kMaxJsonValues);
        return false;
    }
    // A container is both a level and a value: [[1]] reaches depth 2 and counts three values.
    bool Open() {
        if (++depth_ > AssetFolder::kMaxJsonDepth) {
            exceeded = fmt::format("nested deeper than {}", AssetFolder::kMaxJsonDepth);
            return false;
        }
        return Value();
    }
    bool Close() {
        --depth_;
        return true;
    }
    size_t values_ = 0, depth_ = 0;
};

}  // namespace

// The reference follows later SetRoot calls; copy the path to keep the current one.
const std::filesystem::path& AssetFolder::root() {
    return Root();
}

void AssetFolder::SetRoot(std::filesystem::path root) {
    Root() = std::move(root);
    Resources::UnloadAll();
}

// With the variable unset this replaces whatever root is current, so call it before any SetRoot.
// With it set, nothing happens, not even the unload.
void AssetFolder::SetDefaultRoot(std::filesystem::path root) {
    if (!EnvironmentRoot()) SetRoot(std::move(root));
}

// Looks at the spelling only, never at the disk. "Levels/Level3" passes as two parts; "a//b", "a/"
// and "../a" are refused.
bool AssetFolder::IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > 512 || path.front() == '/') return false;
    size_t start = 0;
    // The equal case matters: after the slash of "a/", start equals the size, and one more pass
    // finds the empty last part.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path AssetFolder::JsonFile(std::string_view path) {
    return Root() / (std::string(path) + ".json");
}

std::optional<std::filesystem::path> AssetFolder::Resolve(std::string_view path,
                                                          std::string_view extension) {
    const std::string fileName = std::string(path) + std::string(extension);
    if (!IsSafePath(path)) {
        Log::Error("Bad asset path \"{}\"", path);
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(Root() / fileName, ec);
    if (ec) {
        Log::Error("Asset \"{}\" not found in {}", fileName, Root().string());
        return std::nullopt;
    }
    const std::filesystem::path root = std::filesystem::canonical(Root(), ec);
    // Compares whole path components, so /data/assets2 does not pass as being inside /data/assets.
    // Reaching root.end() means all of the root is a prefix of the file. Both sides are canonical,
    // since the root may itself be relative or a link. A failed canonical yields an empty root
    // that would match anything, hence the test of ec as well.
    const auto inside = std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first;
    if (ec || inside != root.end()) {
        Log::Error("Asset \"{}\" leads outside the asset folder {}", fileName, Root().string());
        return std::nullopt;
    }
    return file;
}

std::optional<Json> AssetFolder::ReadJson(std::string_view path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return ParseJson(*text, std::string(path) + ".json");
}

std::optional<std::string> AssetFolder::ReadText(std::string_view path) {
    const std::string fileName = std::string(path) + ".json";
    const auto file = Resolve(path, ".json");
    if (!file) return std::nullopt;
    std::error_code ec;
    // Measured before the buffer is allocated, so an oversized file costs no memory.
    const auto size = std::filesystem::file_size(*file, ec);
    if (ec) {
        Log::Error("Asset \"{}\" could not be read", fileName);
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        Log::Error("Bad asset \"{}\": {} bytes is larger than the limit of {}", fileName, size,
                   kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("Asset \"{}\" could not be read", fileName);
        return std::nullopt;
    }
    // One byte more than measured tells a file that grew meanwhile; never read past the limit.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A normal read hits the end of the file and sets the stream's fail state, so the byte count
    // is tested instead. A 10-byte file gets an 11-byte buffer and should deliver 10.
    if (static_cast<size_t>(in.gcount()) > size) {
        Log::Error("Asset \"{}\" changed while it was read", fileName);
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::optional<Json> AssetFolder::ParseJson(std::string_view text, std::string_view fileName) {
    // Repeated from ReadText because callers may pass text that did not come from there.
    if (text.size() > kMaxFileBytes) {
        Log::Error("Bad asset \"{}\": {} bytes is larger than the limit of {}", fileName,
                   text.size(), kMaxFileBytes);
        return std::nullopt;
    }
    JsonBounds bounds;
    // The result is ignored on purpose: false may mean a syntax error, which the parse below
    // reports with its own message.
    Json::sax_parse(text.begin(), text.end(), &bounds);
    if (!bounds.exceeded.empty()) {
        Log::Error("Bad asset \"{}\": {}", fileName, bounds.exceeded);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Log::Error("Bad asset \"{}\": {}", fileName, e.what());
        return std::nullopt;
    }
}

}  // namespace Engine
