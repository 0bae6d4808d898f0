#pragma once
// Developer console lines given on the command line (--console "level 20" --console "ui
// ShowSettingsMenu"), run one after another once the game scene is up, a second apart, so each
// one's restart or menu has settled before the next. Also adds the console command "ui", which
// invokes a method of the main UI manager by name. With an input (standard input), the lines
// typed there join the queue as they arrive; once it closes and the queue is done, the run ends.
// Without one, the run ends after the last line when asked to (quitWhenDone), so a test sees
// what its lines led to without waiting a fixed number of frames.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/nonblocking_line_reader.h"

namespace Racer {

class ConsoleScript final : public Engine::Component {
  public:
    static constexpr double LINE_INTERVAL = 1.0;

    std::deque<std::string> lines;
    std::unique_ptr<Engine::NonblockingLineReader> input;
    bool quitWhenDone = false;

    void Start() override;
    void Update() override;

  private:
    Engine::Routine Run();
};

// Adds the script to the persistent scene when there are lines to run or an input to read
// them from (a file descriptor; -1 for none), or an end to make once the lines ran.
void AttachConsoleScript(const std::vector<std::string>& lines, int inputFd = -1,
                         bool quitWhenDone = false);

}  // namespace Racer
