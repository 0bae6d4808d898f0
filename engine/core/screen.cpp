#include "engine/core/screen.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 576;
    int height = 1024;
    float dpi = 160.0f;
    Rect safeArea{};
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
    if (r.width <= 0 || r.height <= 0)
        return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
    return r;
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
void Screen::SetRefreshRate(int hz) {
    S().refreshRate = hz;
}

}  // namespace Engine
