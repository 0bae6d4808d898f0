#pragma once
// The one crash-safe way to write a file that must survive a crash or a power cut: the bytes
// go to a temporary file beside the target, are flushed to disk, the temporary file is
// renamed over the target and the folder is flushed so the rename itself is durable.
// A reader therefore sees either the previous complete file or the new complete file.
//
// These calls block on the disk: the main thread goes through the FileWriter instead.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Engine {

struct FileWriteResult {
    bool ok = true;
    std::string error;        // why the write failed; the target keeps its previous contents
    std::string backupError;  // why the backup copy failed (the write itself went ahead)
};

// Replaces `target` with `data`. Calls for one target must not overlap.
FileWriteResult WriteFileDurably(const std::filesystem::path& target,
                                 std::span<const uint8_t> data);

// Adds `data` at the end of `target` (made when missing), left to the system to flush: for
// logs, where a crash may lose the last lines but nothing else. Calls for one target must not
// overlap.
FileWriteResult AppendFile(const std::filesystem::path& target, std::span<const uint8_t> data);

// Durably copies `from` over `to`; answers the failure text, empty on success.
std::string CopyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// The last step of a durable write made elsewhere (a download streamed to a temporary file
// beside `target`, already flushed): renames it over `target` and flushes the folder. On
// failure the temporary file is removed; answers the failure text, empty on success.
std::string RenameDurably(const std::filesystem::path& flushed,
                          const std::filesystem::path& target);

// The temporary file a durable write of `target` goes through.
std::filesystem::path DurableTempPath(const std::filesystem::path& target);

}  // namespace Engine
