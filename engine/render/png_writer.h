#pragma once
// PNG files from RGBA8 pixels, for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}

// rows bottomUp when the first row is the bottom of the image (as OpenGL reads them).
// False, with an error in the log, when the file could not be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              bool bottomUp);

}  // namespace Engine
