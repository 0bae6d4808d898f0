// The texture decoder over any bytes, as an image file in the asset folder (or a screenshot
// read back) would reach it: a decoded image is within bounds and has all its pixels.
#include <cstdlib>

#include "engine/render/texture.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto texture = Engine::Texture::DecodePng("UI/Fuzz.png", data, size);
    if (!texture) return 0;
    const int w = texture->width(), h = texture->height();
    if (w < 1 || h < 1 || w > Engine::Texture::kMaxSide || h > Engine::Texture::kMaxSide ||
        texture->pixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        std::abort();
    return 0;
}
