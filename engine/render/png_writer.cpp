#include "engine/render/png_writer.h"

#include <stb_image_write.h>

namespace Engine {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::optional<std::vector<uint8_t>> EncodePng(const FrameImage& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return std::nullopt;
    std::vector<uint8_t> png;
    // Flipping while encoding saves a copy of the pixels; the flag is the library's global.
    stbi_flip_vertically_on_write(image.bottomUp ? 1 : 0);
    const int ok = stbi_write_png_to_func(Append, &png, w, h, 4, image.rgba.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) return std::nullopt;
    return png;
}

}  // namespace Engine
