/*
 * Submit runs nothing: it queues the job beside a state that the returned ticket shares.
 * CompleteNext and FailNext take the oldest entry, fill in its result and then mark it done, so
 * tickets finish in submission order. Destruction runs whatever is still held.
 */
#include "tests/support/manual_file_writer.h"

namespace Test {

ManualFileWriter::ManualFileWriter() {
    Engine::Platform::SetFileWriter(this);
}

ManualFileWriter::~ManualFileWriter() {
    CompleteAll();
    Engine::Platform::SetFileWriter(nullptr);
}

Engine::WriteTicket ManualFileWriter::Submit(Engine::FileWriteJob job) {
    auto state = std::make_shared<Engine::detail::WriteState>();
    pending_.push_back({std::move(job), state});
    ++submitted_;
    return Engine::WriteTicket(std::move(state));
}

bool ManualFileWriter::CompleteNext() {
    if (pending_.empty()) return false;
    Held held = std::move(pending_.front());
    pending_.pop_front();
    held.state->result = Engine::RunFileWriteJob(held.job);
    // The release store follows the result, so a thread that sees done through an acquire load
    // also sees the finished result.
    held.state->done.store(true, std::memory_order_release);
    return true;
}

bool ManualFileWriter::FailNext(std::string error) {
    if (pending_.empty()) return false;
    Held held = std::move(pending_.front());
    pending_.pop_front();
    held.state->result.ok = false;
    held.state->result.error = std::move(error);
    held.state->done.store(true, std::memory_order_release);
    return true;
}

void ManualFileWriter::CompleteAll() {
    while (CompleteNext()) {
    }
}

}  // namespace Test
