#include "tools/level_solver/forked_jobs.h"

#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Which job starts next: the first of each kind in job order, then the others by the cost of
// their kind's first, dearest first; a first still running counts what it has run so far.
class JobOrder {
  public:
    JobOrder(size_t jobs, const std::vector<size_t>& kinds) : kinds_(kinds) {
        if (!kinds.empty() && kinds.size() != jobs)
            throw std::invalid_argument("each job needs a kind");
        kinds_.resize(jobs, 0);
        for (size_t i = 0; i < jobs; ++i) {
            pending_.push_back(i);
            firsts_.try_emplace(kinds_[i], First{i, {}, {}});
        }
    }

    bool Empty() const { return pending_.empty(); }

    size_t Next() {
        const Clock::time_point now = Clock::now();
        auto pick = std::find_if(pending_.begin(), pending_.end(),
                                 [&](size_t j) { return firsts_.at(kinds_[j]).job == j; });
        if (pick == pending_.end())
            pick = std::max_element(pending_.begin(), pending_.end(), [&](size_t a, size_t b) {
                return Cost(kinds_[a], now) < Cost(kinds_[b], now);
            });
        const size_t job = *pick;
        pending_.erase(pick);
        First& first = firsts_.at(kinds_[job]);
        if (first.job == job) first.started = now;
        return job;
    }

    void Finished(size_t job) {
        First& first = firsts_.at(kinds_[job]);
        if (first.job == job) first.cost = Clock::now() - first.started;
    }

  private:
    struct First {
        size_t job = 0;
        Clock::time_point started;
        std::optional<Clock::duration> cost;
    };

    Clock::duration Cost(size_t kind, Clock::time_point now) const {
        const First& first = firsts_.at(kind);
        return first.cost ? *first.cost : now - first.started;
    }

    std::vector<size_t> kinds_;
    std::vector<size_t> pending_;     // in job order
    std::map<size_t, First> firsts_;  // by kind
};

struct Child {
    pid_t pid = -1;
    int fd = -1;
    size_t job = 0;
};

Child Start(size_t index, const std::function<std::string(size_t)>& job) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot open a pipe to a job");
    std::fflush(nullptr);  // else the child writes out the caller's buffered output again
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork a job");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a stopped solver leaves no races running
        close(fds[0]);
        std::string text;
        try {
            text = job(index);
        } catch (...) {
            std::_Exit(2);  // never unwind into the caller's loop from a child
        }
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = write(fds[1], text.data() + sent, text.size() - sent);
            if (n <= 0) std::_Exit(3);
            sent += static_cast<size_t>(n);
        }
        close(fds[1]);
        std::exit(0);  // a normal exit, so the sanitizers' exit checks run in the child too
    }
    close(fds[1]);
    return {pid, fds[0], index};
}

// Reads what the child has sent; true once it has closed its end.
bool Drain(const Child& child, std::string& into) {
    char buffer[4096];
    const ssize_t n = read(child.fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<size_t>(n));
        return false;
    }
    return true;
}

// Waits for the child; the reason it failed, if it did.
std::string Finish(const Child& child) {
    close(child.fd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return "job " + std::to_string(child.job) + " failed (wait status " + std::to_string(status) +
           ")";
}

}  // namespace

std::vector<std::string> RunForked(size_t jobs, int workers,
                                   const std::function<std::string(size_t)>& job,
                                   const std::vector<size_t>& kinds) {
    std::vector<std::string> out(jobs);
    std::vector<Child> running;
    JobOrder order(jobs, kinds);
    std::string failure;  // once a job fails no more start, and the running ones finish
    while ((!order.Empty() && failure.empty()) || !running.empty()) {
        while (!order.Empty() && failure.empty() &&
               static_cast<int>(running.size()) < std::max(workers, 1))
            running.push_back(Start(order.Next(), job));
        std::vector<pollfd> fds;
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;  // interrupted: poll again
        for (size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (!Drain(running[i], out[running[i].job])) continue;
            const Child done = running[i];
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            order.Finished(done.job);
            const std::string why = Finish(done);
            if (failure.empty()) failure = why;
        }
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return out;
}

int UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(CPU_COUNT(&set), 1);
}
