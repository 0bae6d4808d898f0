#pragma once
// Screen size, density, safe area and refresh rate. The window backend fills these in; headless
// runs and tests keep the defaults or set their own.
#include <string_view>

#include "engine/core/math.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// Pixels the notch and rounded corners take from each edge.
struct SafeAreaInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // In pixels, origin bottom left.
    static Rect safeArea();
    static int currentRefreshRate();

    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);  // an empty rect means the whole screen
    // Insets from the edges instead, following the screen's size as it changes; a rect set
    // with SetSafeArea wins over them.
    static void SetSafeAreaInsets(const SafeAreaInsets& insets);
    // "top", "top,bottom" or "top,bottom,left,right" in pixels; false for anything else.
    static bool ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& out);
    static void SetRefreshRate(int hz);
};

}  // namespace Engine
