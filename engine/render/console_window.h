#pragma once
// The current log console drawn in the game window with Dear ImGui: the log's recent lines
// coloured by level, and a command line with history (up, down) and completion (tab). The
// console's key toggles it; while it is open the keyboard belongs to it, and so do the clicks
// that land on it.
#include <string>

#include "engine/core/input.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class ConsoleWindow {
  public:
    ConsoleWindow(SDL_Window* window, void* glContext);
    ~ConsoleWindow();
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    // True when the console took the event and the game must not see it. `key` is the event's
    // key for key events.
    bool HandleEvent(const SDL_Event& event, KeyCode key);
    // Draws over everything else when the current console is open.
    void Draw();

  private:
    std::string input_;
    size_t linesShown_ = 0;
    bool focusInput_ = false;
    bool swallowToggleText_ = false;  // the toggle key's own character is not typed
};

}  // namespace Engine
