/*
 * Passes jobs through one locked queue to a single thread, which runs them in order and marks each
 * ticket's state when its job is done.
 */
#include "engine/platform/background_file_writer.h"

namespace Engine {

// worker_ is declared last, so the mutex, conditions and flags exist before Run uses them.
BackgroundFileWriter::BackgroundFileWriter() : worker_([this] { Run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

WriteTicket BackgroundFileWriter::Submit(FileWriteJob job) {
    auto state = std::make_shared<detail::WriteState>();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), state});
    }
    wake_.notify_one();
    return WriteTicket(std::move(state));
}

void BackgroundFileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job leaves it before it is written.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything submitted is written
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // The write runs unlocked so that Submit does not wait for the disk.
        lock.unlock();
        next.state->result = RunFileWriteJob(next.job);
        // Release order makes result visible to a thread that reads done as true with acquire.
        next.state->done.store(true, std::memory_order_release);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace Engine
