#pragma once
// File helpers for the read-only asset folder and plain files in the persistent data folder.
// Paths are relative and use '/'. Since some of them come from downloaded data, a path that
// could leave its folder ("..", absolute, backslashes) is refused with an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_writer.h"

namespace Utils {

class DFile {
  public:
    using Bytes = std::vector<uint8_t>;

    static std::string GetStreamingDataPath(std::string_view path);
    static bool StreamingAssetExists(std::string_view path);
    // The asset's bytes, or nothing when it cannot be read.
    static std::optional<Bytes> ReadStreamingAsset(std::string_view path);

    static std::string GetPersistentDataPath(std::string_view persistentPath);
    // Creates the missing folders on the way, then answers whether the file is there.
    static bool PersistentDataExists(std::string_view persistentPath);
    static std::optional<Bytes> ReadPersistentData(std::string_view persistentPath);
    // Replaces the file crash-safely; blocks on the disk, so keep it to small, rare writes.
    // Nothing happens without data.
    static void WritePersistentData(std::string_view persistentPath,
                                    const std::optional<Bytes>& data);
    static void DeletePersistentData(std::string_view persistentPath);
    // Copies the asset once, only while the persistent file does not exist yet, through the
    // platform's file writer. The ticket of the copy; none when nothing is copied.
    static Engine::WriteTicket CopyFromStreamingToPersistent(std::string_view streamingPath,
                                                             std::string_view persistentPath);
};

}  // namespace Utils
