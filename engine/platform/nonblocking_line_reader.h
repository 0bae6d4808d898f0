#pragma once
// Whole lines from a file descriptor (standard input, a pipe) without ever waiting: each Poll
// takes what has arrived and answers the lines completed so far. A line longer than
// MAX_LINE_LENGTH is dropped with a warning; the last unterminated line counts once the other
// end closes.
#include <string>
#include <vector>

namespace Engine {

class NonblockingLineReader {
  public:
    static constexpr size_t MAX_LINE_LENGTH = 4096;

    explicit NonblockingLineReader(int fd) : fd_(fd) {}

    std::vector<std::string> Poll();
    // The other end closed (or reading failed): no more lines will come.
    bool closed() const { return closed_; }

  private:
    void Take(std::string_view bytes, std::vector<std::string>& out);

    int fd_;
    bool closed_ = false;
    bool discarding_ = false;  // inside an over-long line
    std::string partial_;
};

}  // namespace Engine
