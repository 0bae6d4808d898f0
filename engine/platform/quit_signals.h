#pragma once
// SIGINT and SIGTERM as a request to quit: the frame loop sees the flag and ends the run the
// orderly way (saves drained), instead of the process dying mid-frame. A second signal of
// the same kind ends the process at once.
namespace Engine::QuitSignals {

void Install();
bool Received();

}  // namespace Engine::QuitSignals
