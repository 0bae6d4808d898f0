#include "engine/platform/file_writer.h"

#include <string>
#include <system_error>

namespace Engine {

namespace {

std::filesystem::path RotatedName(const std::filesystem::path& target, int n) {
    std::filesystem::path p = target;
    p += "." + std::to_string(n);
    return p;
}

// Moves a full log aside before the append; a failure leaves the log growing, which is better
// than losing the lines.
void RotateIfFull(const FileWriteJob& job) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(job.target, ec);
    if (ec || size == 0 || size + job.data.size() <= job.rotateAtBytes) return;
    if (job.rotatedFilesKept <= 0) {
        std::filesystem::remove(job.target, ec);
        return;
    }
    std::filesystem::remove(RotatedName(job.target, job.rotatedFilesKept), ec);
    for (int n = job.rotatedFilesKept - 1; n >= 1; --n)
        std::filesystem::rename(RotatedName(job.target, n), RotatedName(job.target, n + 1), ec);
    std::filesystem::rename(job.target, RotatedName(job.target, 1), ec);
}

}  // namespace

FileWriteResult RunFileWriteJob(const FileWriteJob& job) {
    std::string backupError;
    std::error_code ec;
    if (!job.renameFrom.empty()) {
        FileWriteResult result;
        result.error = RenameDurably(job.renameFrom, job.target);
        result.ok = result.error.empty();
        return result;
    }
    if (job.append) {
        std::filesystem::create_directories(job.target.parent_path(), ec);
        if (job.rotateAtBytes > 0) RotateIfFull(job);
        return AppendFile(job.target, job.data);
    }
    // An empty file is the trace of a cut-off write, never contents worth keeping.
    const auto size = job.backup.empty() ? 0 : std::filesystem::file_size(job.target, ec);
    if (!ec && size > 0) {
        if (job.backupLimit > 0 && size > job.backupLimit)
            backupError = "\"" + job.target.string() + "\" is too long to be a backup";
        else
            backupError = CopyFileDurably(job.target, job.backup);
    }
    // The folder may have been removed since the job was made.
    std::filesystem::create_directories(job.target.parent_path(), ec);
    FileWriteResult result;
    if (job.copyFrom.empty()) {
        result = WriteFileDurably(job.target, job.data);
    } else {
        result.error = CopyFileDurably(job.copyFrom, job.target);
        result.ok = result.error.empty();
    }
    result.backupError = std::move(backupError);
    return result;
}

}  // namespace Engine
