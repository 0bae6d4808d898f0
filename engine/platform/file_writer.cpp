#include "engine/platform/file_writer.h"

#include <system_error>

namespace Engine {

FileWriteResult RunFileWriteJob(const FileWriteJob& job) {
    std::string backupError;
    std::error_code ec;
    if (job.append) {
        std::filesystem::create_directories(job.target.parent_path(), ec);
        return AppendFile(job.target, job.data);
    }
    // An empty file is the trace of a cut-off write, never contents worth keeping.
    if (!job.backup.empty() && std::filesystem::file_size(job.target, ec) > 0 && !ec)
        backupError = CopyFileDurably(job.target, job.backup);
    // The folder may have been removed since the job was made.
    std::filesystem::create_directories(job.target.parent_path(), ec);
    FileWriteResult result = WriteFileDurably(job.target, job.data);
    result.backupError = std::move(backupError);
    return result;
}

}  // namespace Engine
