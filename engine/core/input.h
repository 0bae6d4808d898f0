#pragma once
// Pointer and keyboard input as components read it, fed by a backend or by simulated input.
// Positions are in screen pixels with the origin at the bottom left.
#include <array>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

enum class KeyCode : int {
    None = 0,
    Escape,  // the back key
    Return,
    Space,
    Backspace,
    Tab,
    BackQuote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Key for a letter 'a'..'z' or 'A'..'Z', or a digit; None otherwise.
KeyCode KeyFromChar(char c);
// The key's name as messages spell it: "G", "LeftShift", "Alpha1", "F5".
const char* KeyName(KeyCode key);

class InputState {
  public:
    // Raw events from a backend or a test; applied at the start of the next frame.
    void QueuePointerDown(const Vector2& position);
    void QueuePointerMove(const Vector2& position);
    void QueuePointerUp(const Vector2& position);
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    // Touches beyond the primary pointer; holds until the primary pointer next goes down or up.
    void QueueTouchCount(int count);

    // Called once per frame by the world: a press and a release of the same button never land
    // in one frame, so each is seen by every reader.
    void BeginFrame();

    bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
    bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
    const Vector2& mousePosition() const { return pointerPosition_; }
    int touchCount() const { return touchCount_; }
    bool GetKeyDown(KeyCode k) const { return keys_[Index(k)].down; }
    bool GetKey(KeyCode k) const { return keys_[Index(k)].held; }
    bool GetKeyUp(KeyCode k) const { return keys_[Index(k)].up; }
    bool anyKeyDown() const;

  private:
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TouchCount };
    struct Event {
        Kind kind;
        Vector2 position;
        KeyCode key;
        int count;
    };
    struct KeyState {
        bool down = false, held = false, up = false;
    };
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }

    std::vector<Event> queue_;  // a vector keeps its room, so steady input allocates nothing
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vector2 pointerPosition_{0, 0};
    int touchCount_ = 0;
    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys_{};
};

// Static view of the current world's input.
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
};

}  // namespace Engine
