#pragma once
// Developer console lines given on the command line (--console "level 20" --console "ui
// ShowSettingsMenu"), run one after another once the game scene is up, a second apart, so each
// one's restart or menu has settled before the next. Also adds the console command "ui", which
// invokes a method of the main UI manager by name.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace Racer {

class ConsoleScript final : public Engine::Component {
  public:
    static constexpr double LINE_INTERVAL = 1.0;

    std::deque<std::string> lines;

    void Start() override;

  private:
    Engine::Routine Run();
};

// Adds the script to the persistent scene when there are lines to run.
void AttachConsoleScript(const std::vector<std::string>& lines);

}  // namespace Racer
