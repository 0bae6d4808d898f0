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
    const auto size = job.backup.empty() ? 0 : std::filesystem::file_size(job.target, ec);
    if (!ec && size > 0) {
        if (job.backupLimit > 0 && size > job.backupLimit)
            backupError = "\"" + job.target.string() + "\" is too long to be a backup";
        else
            backupError = CopyFileDurably(job.target, job.backup);
    }
    // The folder may have been removed since the job was made.
    std::filesystem::create_directories(job.target.parent_path(), ec);
    FileWriteResult result = WriteFileDurably(job.target, job.data);
    result.backupError = std::move(backupError);
    return result;
}

}  // namespace Engine
