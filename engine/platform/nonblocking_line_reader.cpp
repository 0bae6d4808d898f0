/*
 * Gathers bytes into lines across calls. Poll asks the descriptor whether anything is ready, reads
 * it in chunks and hands each to Take, which keeps an unfinished line in partial_ until its
 * newline arrives in a later chunk or call.
 */
#include "engine/platform/nonblocking_line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/log.h"

namespace Engine {

void NonblockingLineReader::Take(std::string_view bytes, std::vector<std::string>& out) {
    for (char c : bytes) {
        if (c == '\n') {
            if (!discarding_) {
                // Drops the carriage return of a CRLF ending.
                if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
                out.push_back(std::move(partial_));
            }
            partial_.clear();
            discarding_ = false;
        } else if (!discarding_) {
            partial_.push_back(c);
            // Tested after the byte is added: 4096 bytes pass, the next one drops the line. The
            // rest is skipped up to its newline, where normal reading resumes.
            if (partial_.size() > MAX_LINE_LENGTH) {
                Log::Warning("Console: an input line longer than {} bytes was dropped",
                             MAX_LINE_LENGTH);
                partial_.clear();
                discarding_ = true;
            }
        }
    }
}

std::vector<std::string> NonblockingLineReader::Poll() {
    std::vector<std::string> lines;
    char buffer[1024];
    // A bounded number of reads per call, so a flood of input cannot hold up a frame.
    for (int reads = 0; !closed_ && reads < 16; ++reads) {
        pollfd p{fd_, POLLIN, 0};
        // A zero timeout makes poll return at once.
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        // Hang-up and error also lead to read, which hands over leftover data before it reports
        // the end.
        if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed_ = true;
            // No newline can follow any more, so the unfinished line is delivered as it stands,
            // unless it was being discarded.
            if (!partial_.empty() && !discarding_) lines.push_back(std::move(partial_));
            partial_.clear();
            break;
        }
        Take(std::string_view(buffer, static_cast<size_t>(n)), lines);
    }
    return lines;
}

}  // namespace Engine
