#pragma once
// PNG images from RGBA8 pixels, for screenshots. Encoding is done in memory so the file itself
// can be written off the main thread.
#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}

// What a renderer drew, as read back from it.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The first row is the bottom of the image (as OpenGL reads them).
    bool bottomUp = false;
};

// The PNG file's bytes; nothing when the image holds no pixels or could not be encoded.
std::optional<std::vector<uint8_t>> EncodePng(const FrameImage& image);

}  // namespace Engine
