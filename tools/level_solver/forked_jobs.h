#pragma once
// Runs independent jobs side by side, each in a child process forked from the caller, so a
// job starts from the caller's state whatever ran before it and however many run at once.
// Fork only from a process with no other threads.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The text each job returned, in job order. Throws std::runtime_error when a child fails.
std::vector<std::string> RunForked(size_t jobs, int workers,
                                   const std::function<std::string(size_t)>& job);

// The cores this process may run on.
int UsableCores();
