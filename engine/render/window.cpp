/*
 * Opens the game's window with its GL context and console, and turns SDL events into input and
 * state for the world. Open builds the parts in order and undoes them when a step fails; the
 * destructor takes them down again. UpdateScreen copies the drawable size, DPI and refresh rate
 * into Screen; PumpEvents needs that size to place the pointer, so it is refreshed in Open and on
 * each size change handled there. An event the console takes goes no further. The minimised and
 * focus flags together decide whether the world is paused.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_render_backend.h"

namespace Engine {

namespace {

KeyCode KeyFromSdl(SDL_Keycode k) {
    // SDL's letter and digit codes are consecutive, so the distance from the first one gives the
    // character.
    if (k >= SDLK_a && k <= SDLK_z) return KeyFromChar(static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyFromChar(static_cast<char>('0' + (k - SDLK_0)));
    // Counts on KeyCode::F1 to F12 being consecutive too: SDLK_F3 is 2 past SDLK_F1 and becomes
    // KeyCode::F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // Android's back button arrives under this code and acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        // PumpEvents queues nothing for None, so a key not listed here never reaches the world's
        // input.
        default:
            return KeyCode::None;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Could not open the window: {}", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes while creating the window and its context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error("Could not open the window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(w);
    if (!context) {
        Log::Error("Could not create an OpenGL 3.3 context: {}", SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach. From here on the Window owns
    // both handles and its destructor frees them.
    std::unique_ptr<Window> window(new Window(w, context));
    window->console_ = std::make_unique<ConsoleWindow>(w, context);
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
    // current.
    window->SetVsync(options.vsync);
    window->UpdateScreen();
    return window;
}

Window::Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

Window::~Window() {
    // The handler set by PumpEvents captures this window, so it must not stay behind to call a
    // destroyed object.
    if (World* w = World::CurrentOrNull()) w->sendToBackgroundHandler = nullptr;
    console_.reset();  // before its GL context goes
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The backend gets plain pointers to the SDL window and the console. Both stay owned here, so it
// must not draw once this Window is gone.
std::unique_ptr<RenderBackend> Window::CreateRenderBackend() {
    return std::make_unique<GlRenderBackend>(window_, console_.get());
}

void Window::SetVsync(bool on) {
    // A refusal is only a warning, and only when vsync was asked for: the window still works
    // without it.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        Log::Warning("Vsync unavailable: {}", SDL_GetError());
}

void Window::Minimise() {
    SDL_MinimizeWindow(window_);
}

void Window::UpdateScreen() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Screen::SetSize(w, h);
    // A negative index means SDL can't tell the display. Then, or when a query fails or gives
    // zero, Screen keeps the DPI and refresh rate it had.
    const int display = SDL_GetWindowDisplayIndex(window_);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi);
    SDL_DisplayMode mode;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetRefreshRate(mode.refresh_rate);
}

void Window::PumpEvents(World& world) {
    world.sendToBackgroundHandler = [this] { Minimise(); };
    InputState& input = world.input();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window coordinates from the top left to drawable pixels from the bottom left.
    const float sx = ww > 0 ? float(Screen::width()) / float(ww) : 1.0f;
    const float sy = wh > 0 ? float(Screen::height()) / float(wh) : 1.0f;
    // On a high-DPI display the drawable has more pixels than the window has units. With a
    // 576x1024 window and a 1152x2048 drawable both scales are 2, so a click at (100, 200) becomes
    // (200, 2048 - 400) = (200, 1648).
    auto toScreen = [&](int x, int y) {
        return Vector2(float(x) * sx, float(Screen::height()) - float(y) * sy);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool keyEvent = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
        // SDL_Event is a union: e.key holds meaningful data only for key events, so other types
        // get None without reading it.
        const KeyCode key = keyEvent ? KeyFromSdl(e.key.keysym.sym) : KeyCode::None;
        if (console_ && console_->HandleEvent(e, key)) continue;
        switch (e.type) {
            case SDL_QUIT:
                world.RequestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.QueuePointerDown(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.QueuePointerUp(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                input.QueuePointerMove(toScreen(e.motion.x, e.motion.y));
                break;
            // Touches reach us as mouse events too (SDL synthesises them); fingers only count.
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
                input.QueueTouchCount(SDL_GetNumTouchFingers(e.tfinger.touchId));
                break;
            case SDL_KEYDOWN:
                // SDL repeats KEYDOWN while a key is held; dropping the repeats leaves one queued
                // press for each release.
                if (!e.key.repeat && key != KeyCode::None) input.QueueKeyDown(key);
                break;
            case SDL_KEYUP:
                if (key != KeyCode::None) input.QueueKeyUp(key);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreen();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    // Focus also clears the minimised flag, so regaining it resumes the world even
                    // if no restore event came first.
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        minimised_ = false;
                        break;
                    default:
                        break;
                }
                // Worked out afresh after each window event from both flags. A window restored
                // without focus has minimised_ false but focused_ false, so the world stays paused
                // until focus returns.
                world.SetApplicationPaused(minimised_ || !focused_);
                break;
            default:
                break;
        }
    }
}

}  // namespace Engine
