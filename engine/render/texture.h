#pragma once
// An RGBA8 image kept in memory; the window backend uploads it to the GPU when first drawn or
// after it changed. Headless runs never upload.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture {
  public:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Null (and an error in the log) when the file is missing or not a readable PNG within the
    // bounds below: an image file is outside input.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // The same for the bytes of a PNG file; `name` is for messages.
    static std::shared_ptr<Texture> DecodePng(const std::string& name, const uint8_t* data,
                                              size_t size);
    // A file, and each side of its image, may be at most this large: far beyond any texture
    // the game ships or any screen it captures, and the decoded pixels stay at 64 MiB or less.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxSide = 4096;
    // A 1x1 white texture for untextured draws.
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() {
        ++version_;
        return pixels_;
    }
    // Sets every pixel to one colour.
    void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // Bumped on every change, so the backend knows when to upload again.
    uint64_t version() const { return version_; }

    // Backend bookkeeping.
    uint32_t gpuId = 0;
    uint64_t gpuVersion = 0;
    uint32_t gpuEpoch = 0;  // the GL context gpuId belongs to

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace Engine
