/*
 * Buffers raw pointer, key and touch events and turns them into per-frame state: down and up edges
 * that last one frame, and a held flag that stays. The Queue methods only append; what readers see
 * changes when BeginFrame clears the old edges and applies the queue in arrival order. A press or
 * release that follows a change of the same pointer or key within one pass stops that pass, and it
 * and everything behind it wait for the next. The static Input calls look up the current world's
 * state each time and keep nothing themselves.
 */
#include "engine/core/input.h"

#include <iterator>

#include "engine/core/world.h"

namespace Engine {

// Works by offset from A or Alpha0, so the letters and the digits must each stay an unbroken run
// in KeyCode: 'c' and 'C' both give A + 2, which is C, and '7' gives Alpha0 + 7.
KeyCode KeyFromChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return KeyCode::None;
}

// The table is indexed by the enum's value, so its order must match KeyCode entry for entry.
const char* KeyName(KeyCode key) {
    static constexpr const char* names[] = {"None",
                                            "Escape",
                                            "Return",
                                            "Space",
                                            "Backspace",
                                            "Tab",
                                            "BackQuote",
                                            "LeftShift",
                                            "RightShift",
                                            "LeftControl",
                                            "RightControl",
                                            "LeftAlt",
                                            "RightAlt",
                                            "UpArrow",
                                            "DownArrow",
                                            "LeftArrow",
                                            "RightArrow",
                                            "A",
                                            "B",
                                            "C",
                                            "D",
                                            "E",
                                            "F",
                                            "G",
                                            "H",
                                            "I",
                                            "J",
                                            "K",
                                            "L",
                                            "M",
                                            "N",
                                            "O",
                                            "P",
                                            "Q",
                                            "R",
                                            "S",
                                            "T",
                                            "U",
                                            "V",
                                            "W",
                                            "X",
                                            "Y",
                                            "Z",
                                            "Alpha0",
                                            "Alpha1",
                                            "Alpha2",
                                            "Alpha3",
                                            "Alpha4",
                                            "Alpha5",
                                            "Alpha6",
                                            "Alpha7",
                                            "Alpha8",
                                            "Alpha9",
                                            "F1",
                                            "F2",
                                            "F3",
                                            "F4",
                                            "F5",
                                            "F6",
                                            "F7",
                                            "F8",
                                            "F9",
                                            "F10",
                                            "F11",
                                            "F12"};
    // Catches a key added to only one of the two lists. It compares lengths alone, so two swapped
    // names would still compile.
    static_assert(std::size(names) == static_cast<size_t>(KeyCode::Count));
    const auto i = static_cast<size_t>(key);
    // Count, or a number cast from outside the enum, falls back to "None"; a negative one turns
    // into a huge size_t and fails the same test.
    return i < std::size(names) ? names[i] : "None";
}

// The position travels with the press, so a tap with no move before it still reports where it
// landed.
void InputState::QueuePointerDown(const Vector2& p) {
    queue_.push_back({Kind::PointerDown, p, {}, 0});
}
void InputState::QueuePointerMove(const Vector2& p) {
    queue_.push_back({Kind::PointerMove, p, {}, 0});
}
void InputState::QueuePointerUp(const Vector2& p) {
    queue_.push_back({Kind::PointerUp, p, {}, 0});
}
void InputState::QueueKeyDown(KeyCode k) {
    queue_.push_back({Kind::KeyDown, {}, k, 0});
}
void InputState::QueueKeyUp(KeyCode k) {
    queue_.push_back({Kind::KeyUp, {}, k, 0});
}
// Order against presses matters: a count of 2 queued after a press stands, while one queued before
// a press that takes effect is overwritten with 1.
void InputState::QueueTouchCount(int n) {
    queue_.push_back({Kind::TouchCount, {}, {}, n});
}

void InputState::BeginFrame() {
    // Only the edges are cleared; held flags, position and touch count carry over from the last
    // frame.
    pointerDown_ = pointerUp_ = false;
    for (auto& k : keys_) k.down = k.up = false;
    bool pointerChanged = false;
    // Each key has its own mark, so G and H can both go down in one frame.
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyChanged{};
    size_t used = 0;
    for (; used < queue_.size(); ++used) {
        const Event& e = queue_[used];
        bool deferred = false;
        switch (e.kind) {
            case Kind::PointerDown:
            case Kind::PointerUp: {
                // A second transition in one frame waits for the next, and so does all after it.
                if (pointerChanged) {
                    // With down, up and move queued together, this frame applies the down and
                    // stops at the up; the next applies the up and then the move.
                    deferred = true;
                    break;
                }
                const bool press = e.kind == Kind::PointerDown;
                pointerPosition_ = e.position;
                // A press while already held, or a release while already up, moves the position
                // but sets no edge and does not use up the frame's one change.
                if (press != pointerHeld_) {
                    pointerChanged = true;
                    pointerHeld_ = press;
                    (press ? pointerDown_ : pointerUp_) = true;
                    touchCount_ = press ? 1 : 0;
                }
                break;
            }
            case Kind::PointerMove:
                pointerPosition_ = e.position;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp: {
                const size_t i = Index(e.key);
                // The stop holds back other keys too: with G down, G up, H down queued, H goes
                // down one frame after G, together with G's release.
                if (keyChanged[i]) {
                    deferred = true;
                    break;
                }
                const bool press = e.kind == Kind::KeyDown;
                // Repeated downs of a held key match the held flag and are dropped, so down is set
                // once per press.
                if (press != keys_[i].held) {
                    keyChanged[i] = true;
                    keys_[i].held = press;
                    (press ? keys_[i].down : keys_[i].up) = true;
                }
                break;
            }
            case Kind::TouchCount:
                touchCount_ = e.count;
                break;
        }
        // The breaks above only leave the switch. This one leaves the loop before used is
        // incremented, so used is still the index of the deferred event.
        if (deferred) break;
    }
    // Removes just the applied events, indices 0 to used - 1. If nothing was deferred, used equals
    // the size and the queue empties.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(used));
}

// Looks at this frame's new presses, not at held keys, and counts a pointer press as a key.
bool InputState::anyKeyDown() const {
    for (const auto& k : keys_)
        if (k.down) return true;
    return pointerDown_;
}

bool Input::GetMouseButtonDown(int b) {
    return World::Current().input().GetMouseButtonDown(b);
}
bool Input::GetMouseButton(int b) {
    return World::Current().input().GetMouseButton(b);
}
bool Input::GetMouseButtonUp(int b) {
    return World::Current().input().GetMouseButtonUp(b);
}
// Returns a copy, so the caller's value does not change when a later BeginFrame moves the pointer.
Vector2 Input::mousePosition() {
    return World::Current().input().mousePosition();
}
int Input::touchCount() {
    return World::Current().input().touchCount();
}
bool Input::GetKeyDown(KeyCode k) {
    return World::Current().input().GetKeyDown(k);
}
bool Input::GetKey(KeyCode k) {
    return World::Current().input().GetKey(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return World::Current().input().GetKeyUp(k);
}
bool Input::anyKeyDown() {
    return World::Current().input().anyKeyDown();
}

}  // namespace Engine
