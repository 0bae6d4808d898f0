#pragma once
// The file writer of the running game: one worker thread that performs the jobs in order.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/file_writer.h"

namespace Engine {

class BackgroundFileWriter final : public FileWriter {
  public:
    BackgroundFileWriter();
    // Finishes the jobs already submitted, then stops the worker.
    ~BackgroundFileWriter() override;
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    WriteTicket Submit(FileWriteJob job) override;
    void WaitIdle() override;

  private:
    struct Pending {
        FileWriteJob job;
        std::shared_ptr<detail::WriteState> state;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Pending> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Engine
