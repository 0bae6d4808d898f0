/*
 * Keeps one process-wide set of screen values behind static getters and setters. The setters only
 * store; the safe area is worked out on each read, so it follows a later change of size or insets.
 */
#include "engine/core/screen.h"

#include <algorithm>
#include <charconv>

namespace Engine {

namespace {
struct ScreenState {
    int width = 576;
    int height = 1024;
    float dpi = 160.0f;
    Rect safeArea{};
    SafeAreaInsets insets{};
    int refreshRate = 60;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
Rect Screen::safeArea() {
    const Rect& r = S().safeArea;
    // Without an explicit rect the insets are cut from the current size. On 576 x 1024 with top 40
    // and bottom 20 this gives {0, 20, 576, 964}: y is the bottom inset because the origin is
    // bottom left.
    if (r.width > 0 && r.height > 0) return r;
    const SafeAreaInsets& i = S().insets;
    const float w = std::max(0.0f, static_cast<float>(S().width) - i.left - i.right);
    const float h = std::max(0.0f, static_cast<float>(S().height) - i.top - i.bottom);
    return {i.left, i.bottom, w, h};
}
int Screen::currentRefreshRate() {
    return S().refreshRate;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}
void Screen::SetDpi(float d) {
    S().dpi = d;
}
void Screen::SetSafeArea(const Rect& area) {
    S().safeArea = area;
}
void Screen::SetSafeAreaInsets(const SafeAreaInsets& insets) {
    S().insets = insets;
}
bool Screen::ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& out) {
    float values[4] = {0, 0, 0, 0};
    size_t count = 0;
    while (!text.empty()) {
        if (count == 4) return false;
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        float v = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The whole part must be a number, so "20px" and " 20" fail.
        if (error != std::errc() || end != part.data() + part.size() || part.empty() || v < 0 ||
            v > 10000)
            return false;
        values[count++] = v;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // Rejects a trailing comma: "40," would otherwise end the loop with one value and pass.
        if (text.empty()) return false;
    }
    if (count != 1 && count != 2 && count != 4) return false;
    // Written only on success; values not given stay 0.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}
void Screen::SetRefreshRate(int hz) {
    S().refreshRate = hz;
}

}  // namespace Engine
