/*
 * Turns relative paths into full ones under the asset or persistent folder and does the file work
 * there. The methods that touch the disk pass the path through Checked first; the two that build
 * full paths only join strings, so a new method has to call Checked itself. Failed reads come back
 * as nothing, while a failed write or delete reaches only the log, not the caller.
 */
#include "framework/core/save/d_file.h"

#include <fstream>
#include <iterator>

#include "engine/assets/asset_folder.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace Utils {

namespace {

bool Checked(std::string_view path) {
    if (Engine::AssetFolder::IsSafePath(path)) return true;
    Engine::Log::Error("Refused file path \"{}\"", path);
    return false;
}

// An empty file gives an empty buffer, which is not the same as nothing: that stands for a file
// that could not be opened.
std::optional<DFile::Bytes> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    DFile::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::string DFile::GetStreamingDataPath(std::string_view path) {
    return Engine::Application::assetPath().string() + "/" + std::string(path);
}

bool DFile::StreamingAssetExists(std::string_view path) {
    std::error_code ec;
    return Checked(path) && std::filesystem::is_regular_file(GetStreamingDataPath(path), ec);
}

std::optional<DFile::Bytes> DFile::ReadStreamingAsset(std::string_view path) {
    if (!Checked(path)) return std::nullopt;
    return ReadFile(GetStreamingDataPath(path));
}

std::string DFile::GetPersistentDataPath(std::string_view persistentPath) {
    return Engine::Application::persistentDataPath().string() + "/" + std::string(persistentPath);
}

bool DFile::PersistentDataExists(std::string_view persistentPath) {
    if (!Checked(persistentPath)) return false;
    std::filesystem::path folder = Engine::Application::persistentDataPath();
    size_t start = 0;
    // Each slash ends one folder name: "a/b/c.bin" makes "a", then "a/b". The last piece has no
    // slash after it, so the file name never becomes a folder.
    for (size_t slash; (slash = persistentPath.find('/', start)) != std::string_view::npos;
         start = slash + 1) {
        folder /= std::string(persistentPath.substr(start, slash - start));
        std::error_code ec;
        // create_directory also answers false, with no error, when the folder is already there, so
        // only a set `ec` counts as failure.
        if (!std::filesystem::exists(folder, ec) &&
            !std::filesystem::create_directory(folder, ec) && ec) {
            Engine::Log::Error("Could not create the folder \"{}\": {}", folder.string(),
                               ec.message());
            return false;
        }
    }
    std::error_code ec;
    return std::filesystem::exists(GetPersistentDataPath(persistentPath), ec);
}

std::optional<DFile::Bytes> DFile::ReadPersistentData(std::string_view persistentPath) {
    if (!Checked(persistentPath)) return std::nullopt;
    auto bytes = ReadFile(GetPersistentDataPath(persistentPath));
    if (!bytes) Engine::Log::Error("Could not read \"{}\"", persistentPath);
    return bytes;
}

void DFile::WritePersistentData(std::string_view persistentPath, const std::optional<Bytes>& data) {
    if (!data || !Checked(persistentPath)) return;
    const Engine::FileWriteResult written =
        Engine::WriteFileDurably(GetPersistentDataPath(persistentPath), *data);
    if (!written.ok) Engine::Log::Error(written.error);
}

void DFile::DeletePersistentData(std::string_view persistentPath) {
    if (!Checked(persistentPath)) return;
    std::error_code ec;
    std::filesystem::remove(GetPersistentDataPath(persistentPath), ec);
    // Removing a file that does not exist sets no error, so it passes quietly.
    if (ec) Engine::Log::Error("Could not delete \"{}\": {}", persistentPath, ec.message());
}

Engine::WriteTicket DFile::CopyFromStreamingToPersistent(std::string_view streamingPath,
                                                         std::string_view persistentPath) {
    // PersistentDataExists answers false for a refused path as well, which would look like a
    // missing file here, so the target is checked on its own first. It also makes the target's
    // folders before the copy is submitted.
    if (!Checked(persistentPath) || PersistentDataExists(persistentPath) ||
        !StreamingAssetExists(streamingPath))
        return {};
    return Engine::Platform::fileWriter().Submit({.target = GetPersistentDataPath(persistentPath),
                                                  .copyFrom = GetStreamingDataPath(streamingPath)});
}

}  // namespace Utils
