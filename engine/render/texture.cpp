#include "engine/render/texture.h"

#include <stb_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/bounded_read.h"
#include "engine/render/gpu_resources.h"

namespace Engine {

namespace {

// stb_image trusts a chunk's stated length: it grows its buffer to it before it looks for the
// bytes (gigabytes for a few bytes of file), and copies an empty image data chunk that comes
// first from a null buffer. Both are refused here, with the file whole in memory; what follows
// the end chunk is never read.
const char* ChunkFault(const uint8_t* data, size_t size) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return nullptr;  // not PNG: stb says so
    for (size_t at = 8; at < size;) {
        if (size - at < 12) return "the file ends inside a chunk";
        const uint32_t length = uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 |
                                uint32_t{data[at + 2]} << 8 | uint32_t{data[at + 3]};
        const uint8_t* type = data + at + 4;
        if (length > size - at - 12) return "a chunk runs past the end of the file";
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) return "an empty image data chunk";
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + static_cast<size_t>(length);  // length, type, data, checksum
    }
    return nullptr;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
}

Texture::~Texture() {
    if (gpuId && gpuEpoch == CurrentGpuEpoch()) PendingGpuReleases().textures.push_back(gpuId);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::string why;
    const auto bytes = ReadFileAtMost(path, kMaxFileBytes, why);
    if (!bytes) {
        Log::Error("Could not load image {}: {}", path, why);
        return nullptr;
    }
    return DecodePng(path, bytes->data(), bytes->size());
}

std::shared_ptr<Texture> Texture::DecodePng(const std::string& name, const uint8_t* data,
                                            size_t size) {
    if (size > kMaxFileBytes) {
        Log::Error("Could not load image {}: {} bytes is larger than the limit of {}", name, size,
                   kMaxFileBytes);
        return nullptr;
    }
    if (const char* fault = ChunkFault(data, size)) {
        Log::Error("Could not load image {}: {}", name, fault);
        return nullptr;
    }
    const auto length = static_cast<int>(size);
    int w = 0, h = 0, n = 0;
    // The header first: the pixels are only allocated for an image within bounds.
    if (!stbi_info_from_memory(data, length, &w, &h, &n)) {
        Log::Error("Could not load image {}: {}", name, stbi_failure_reason());
        return nullptr;
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        Log::Error("Could not load image {}: {}x{} pixels is larger than the limit of {} a side",
                   name, w, h, kMaxSide);
        return nullptr;
    }
    // Rows bottom-up, so texture coordinates start at the bottom left as the overlay expects.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load_from_memory(data, length, &w, &h, &n, 4);
    if (!pixels) {
        Log::Error("Could not load image {}: {}", name, stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

void Texture::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t>& px = mutablePixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto white =
        std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return white;
}

}  // namespace Engine
