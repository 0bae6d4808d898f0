#pragma once
// Durable writes handed off the main thread. The main thread submits a job and keeps its
// ticket; once per frame it asks the ticket whether the write is done. No frame waits on disk.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/durable_file.h"

namespace Engine {

struct FileWriteJob {
    std::filesystem::path target{};
    std::vector<uint8_t> data{};
    // When set and the target holds something, the target is first durably copied here.
    std::filesystem::path backup{};
    // When set, `data` is added at the end of the target instead of replacing it, without the
    // durable write's flushes (no backup): for logs.
    bool append = false;
    // When set, a target longer than this is damage, not worth keeping: no backup is taken.
    size_t backupLimit = 0;
    // Appends only: when the target holds something and would grow past this many bytes, it
    // is first moved aside to "<target>.1" (an older ".1" to ".2", and so on), keeping
    // `rotatedFilesKept` of them. 0 never rotates.
    uint64_t rotateAtBytes = 0;
    int rotatedFilesKept = 0;
    // When set, nothing is written: this file, already complete and flushed, is renamed over
    // the target and the folder flushed (a download that proved good takes its own name).
    std::filesystem::path renameFrom{};
    // When set, the target becomes a durable copy of this file, read on the writer's side, and
    // `data` is not used: for files too big to read in a frame. A missing source fails the job.
    std::filesystem::path copyFrom{};
};

namespace detail {
struct WriteState {
    std::atomic<bool> done{false};
    FileWriteResult result;  // written before `done` is set, read only after
};
}  // namespace detail

// The main thread's handle on one submitted write.
class WriteTicket {
  public:
    WriteTicket() = default;
    explicit WriteTicket(std::shared_ptr<detail::WriteState> state) : state_(std::move(state)) {}

    // Whether it stands for a submitted write at all.
    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done.load(std::memory_order_acquire); }
    // Only once done().
    const FileWriteResult& result() const { return state_->result; }

  private:
    std::shared_ptr<detail::WriteState> state_;
};

class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // Jobs run one at a time in submission order, so the last write of a target wins.
    virtual WriteTicket Submit(FileWriteJob job) = 0;
    // Blocks until every submitted job is done: for shutdown and tests, never in a frame.
    virtual void WaitIdle() = 0;
};

// Runs one job on the calling thread: the backup copy, then the durable write, copy or append
// with its rotation (making the target's folder when it is missing).
FileWriteResult RunFileWriteJob(const FileWriteJob& job);

}  // namespace Engine
