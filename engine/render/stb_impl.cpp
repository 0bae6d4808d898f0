// The one translation unit that compiles the stb image codecs. Images are outside input and the
// game's are all PNG, so the decoders of the other formats are left out.
#include <cstddef>
#include <cstdlib>

#include "engine/render/texture.h"

namespace {

// The decoder grows its buffers as far as a file's compressed data asks, and a few hundred
// kilobytes can ask for gigabytes. No buffer may pass what the largest image allowed (16-bit
// RGBA at the largest side) needs, so such a file fails to decode instead.
constexpr size_t kMaxImageBuffer =
    size_t{Engine::Texture::kMaxSide} * Engine::Texture::kMaxSide * 8 + (8u << 20);

void* ImageMalloc(size_t size) {
    return size <= kMaxImageBuffer ? std::malloc(size) : nullptr;
}

void* ImageRealloc(void* p, size_t size) {
    return size <= kMaxImageBuffer ? std::realloc(p, size) : nullptr;
}

}  // namespace

#define STBI_MALLOC(size) ImageMalloc(size)
#define STBI_REALLOC(p, size) ImageRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
