#include "engine/render/png_writer.h"

#include <stb_image_write.h>

#include "engine/core/log.h"

namespace Engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              bool bottomUp) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Could not write screenshot {}: no image", path);
        return false;
    }
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("Could not write screenshot {}", path);
        return false;
    }
    return true;
}

}  // namespace Engine
