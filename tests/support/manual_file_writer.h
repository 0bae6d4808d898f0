#pragma once
// A file writer for tests: jobs wait until the test completes them, so a test can hold a
// write "in flight" across frames and decide when (and whether) it lands. Installs itself
// as the platform's writer while alive.
#include <deque>
#include <string>

#include "engine/platform/platform.h"

namespace Test {

class ManualFileWriter final : public Engine::FileWriter {
  public:
    ManualFileWriter();
    ~ManualFileWriter() override;

    Engine::WriteTicket Submit(Engine::FileWriteJob job) override;
    void WaitIdle() override { CompleteAll(); }

    size_t pending() const { return pending_.size(); }
    size_t submittedCount() const { return submitted_; }
    // The oldest job still held; only when pending() > 0.
    const Engine::FileWriteJob& next() const { return pending_.front().job; }

    // Performs the oldest held job for real; false when none is held.
    bool CompleteNext();
    // Completes the oldest held job as a failure without touching the disk.
    bool FailNext(std::string error);
    void CompleteAll();

  private:
    struct Held {
        Engine::FileWriteJob job;
        std::shared_ptr<Engine::detail::WriteState> state;
    };
    std::deque<Held> pending_;
    size_t submitted_ = 0;
};

}  // namespace Test
