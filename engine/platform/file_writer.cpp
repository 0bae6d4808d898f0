#include "engine/platform/file_writer.h"

#include <system_error>

namespace Engine {

FileWriteResult RunFileWriteJob(const FileWriteJob& job) {
    std::string backupError;
    std::error_code ec;
    if (!job.backup.empty() && std::filesystem::exists(job.target, ec))
        backupError = CopyFileDurably(job.target, job.backup);
    FileWriteResult result = WriteFileDurably(job.target, job.data);
    result.backupError = std::move(backupError);
    return result;
}

}  // namespace Engine
