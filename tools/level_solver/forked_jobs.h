#pragma once
// Runs independent jobs side by side, each in a child process forked from the caller, so a
// job starts from the caller's state whatever ran before it and however many run at once.
// Fork only from a process with no other threads.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The text each job returned, in job order. Throws std::runtime_error when a child fails.
// Jobs of one kind (`kinds[i]` for job i; none given: all of one kind) are taken to cost alike:
// the first of each kind starts first, in job order, and the rest follow with the kinds whose
// first ran longest first, so the run ends on short jobs rather than waiting on a long one.
std::vector<std::string> RunForked(size_t jobs, int workers,
                                   const std::function<std::string(size_t)>& job,
                                   const std::vector<size_t>& kinds = {});

// The cores this process may run on.
int UsableCores();
