#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context. It feeds SDL's pointer, touch, key
// and window events into the world (Escape is the back key; losing focus or minimising pauses
// the application, regaining it resumes) and keeps the Screen state in step with its size.
// The current log console is drawn over the game and takes the events meant for it.
#include <memory>
#include <string>

#include "engine/render/console_window.h"
#include "engine/render/render_backend.h"

struct SDL_Window;

namespace Engine {

class World;

struct WindowOptions {
    std::string title = "Parts Race";
    int width = 576;
    int height = 1024;
    bool vsync = true;
};

class Window {
  public:
    // Null, with the reason in the log, when there is no display or no GL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The renderer drawing into this window (one per window).
    std::unique_ptr<RenderBackend> CreateRenderBackend();
    // Handles every pending event; binds the world's send-to-background to minimising.
    void PumpEvents(World& world);
    void Minimise();
    void SetVsync(bool on);

  private:
    Window(SDL_Window* window, void* context);
    void UpdateScreen();
    SDL_Window* window_;
    void* context_;
    bool minimised_ = false;
    bool focused_ = true;
    std::unique_ptr<ConsoleWindow> console_;
};

}  // namespace Engine
