// Image files are outside input: a texture is read as PNG only, and the file's size and the
// image's sides are checked before any pixel is decoded.
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/png_writer.h"
#include "tests/support/test_world.h"

using namespace Engine;

namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool SavePng(const std::filesystem::path& path, int width, int height, std::vector<uint8_t> rgba,
             bool bottomUp = false) {
    const auto png = EncodePng({width, height, std::move(rgba), bottomUp});
    if (png) WriteBytes(path, std::string(png->begin(), png->end()));
    return png.has_value();
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A whole 1x1 BMP: a format stb_image could decode, were its decoder built in.
std::string Bmp() {
    std::string b = "BM";
    const auto put = [&b](std::initializer_list<uint32_t> values, int bytes) {
        for (uint32_t v : values)
            for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put({58, 0, 54, 40, 1, 1}, 4);  // file size, offset of the pixels; header size, 1x1
    put({1, 24}, 2);                // one plane, 24 bits a pixel
    put({0, 4, 2835, 2835, 0, 0}, 4);
    put({0x00FF00}, 4);  // one green pixel, padded to four bytes
    return b;
}

// A 16 x 16 PNG whose image data inflates to `bytes` zeros: fixed-code deflate, one literal and
// then back-references of 258 bytes at distance 1, 13 bits each.
std::string InflatingPng(size_t bytes) {
    std::string stream = "\x78\x01";  // zlib header
    uint32_t bits = 0;
    int count = 0;
    const auto put = [&](uint32_t value, int n) {  // least significant bit first
        bits |= value << count;
        for (count += n; count >= 8; count -= 8, bits >>= 8) stream += static_cast<char>(bits);
    };
    const auto code = [&](uint32_t value, int n) {  // Huffman codes go most significant first
        for (int i = n - 1; i >= 0; --i) put((value >> i) & 1, 1);
    };
    put(1, 1), put(1, 2);  // the last block, fixed codes
    code(0x30, 8);         // a literal 0
    for (size_t made = 1; made + 258 <= bytes; made += 258) code(0xC5, 8), code(0, 5);
    code(0, 7);  // end of block
    put(0, 7);
    stream += std::string(4, '\0');  // the checksum, which the decoder does not read
    const auto chunk = [](const char* type, const std::string& body) {
        std::string c;
        for (int i = 3; i >= 0; --i) c += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
        return c + type + body + std::string(4, '\0');
    };
    const std::string header("\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 13);  // 16 x 16 RGBA
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", stream) + chunk("IEND", "");
}

TEST(Texture, ReadsAPngBottomRowFirstAndRefusesWhatIsOutOfBounds) {
    ::Test::TestWorld tw;
    const auto dir = tw.dataDir();
    // Top row red, bottom row green.
    ASSERT_TRUE(SavePng(dir / "two.png", 1, 2, {255, 0, 0, 255, 0, 255, 0, 255}));
    const auto two = Texture::LoadPng((dir / "two.png").string());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->width(), 1);
    EXPECT_EQ(two->height(), 2);
    EXPECT_EQ(std::vector<uint8_t>(two->pixels().begin(), two->pixels().begin() + 4),
              (std::vector<uint8_t>{0, 255, 0, 255}));
    // Rows read back from OpenGL come bottom first: the encoder turns them the right way up.
    ASSERT_TRUE(SavePng(dir / "flipped.png", 1, 2, {255, 0, 0, 255, 0, 255, 0, 255}, true));
    const auto flipped = Texture::LoadPng((dir / "flipped.png").string());
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->pixels()[0], 255);
    EXPECT_FALSE(EncodePng({2, 2, std::vector<uint8_t>(4), false})) << "fewer pixels than asked";

    const int side = Texture::kMaxSide;
    ASSERT_TRUE(SavePng(dir / "wide.png", side + 1, 1,
                        std::vector<uint8_t>(static_cast<size_t>(side + 1) * 4, 0)));
    ASSERT_TRUE(SavePng(dir / "tall.png", 1, side + 1,
                        std::vector<uint8_t>(static_cast<size_t>(side + 1) * 4, 0)));
    ASSERT_TRUE(
        SavePng(dir / "edge.png", side, 1, std::vector<uint8_t>(static_cast<size_t>(side) * 4, 0)));
    const std::string whole = ReadBytes(dir / "two.png");
    WriteBytes(dir / "cut.png", whole.substr(0, whole.size() / 2));
    WriteBytes(dir / "bitmap.png", Bmp());
    // After the signature and header (33 bytes): an empty image data chunk, which the decoder
    // would copy from a null buffer, and one that claims a gigabyte, which it would allocate.
    WriteBytes(
        dir / "empty_data.png",
        whole.substr(0, 33) + std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12) + whole.substr(33));
    WriteBytes(dir / "claims_more.png",
               whole.substr(0, 33) + std::string("\x40\0\0\0IDAT", 8) + whole.substr(33));
    WriteBytes(dir / "huge.png", whole + std::string(Texture::kMaxFileBytes, '\0'));
    // A few hundred kilobytes asking for more than the largest image's buffers.
    const size_t largest = size_t{Texture::kMaxSide} * Texture::kMaxSide * 8;
    WriteBytes(dir / "inflating.png", InflatingPng(largest + (16u << 20)));
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c :
         {Case{"wide.png", "larger than the limit of 4096 a side"},
          Case{"tall.png", "larger than the limit of 4096 a side"},
          Case{"cut.png", "the file ends inside a chunk"},
          Case{"bitmap.png", "Could not load image"},
          Case{"empty_data.png", "an empty image data chunk"},
          Case{"claims_more.png", "a chunk runs past the end of the file"},
          Case{"inflating.png", "outofmem"}, Case{"huge.png", "bytes is larger than the limit"},
          Case{"missing.png", "cannot be read"}}) {
        SCOPED_TRACE(c.file);
        tw.log().Clear();
        EXPECT_EQ(Texture::LoadPng((dir / c.file).string()), nullptr);
        EXPECT_TRUE(tw.log().Contains(LogLevel::Error, c.message));
    }
    EXPECT_TRUE(Texture::LoadPng((dir / "edge.png").string()));
}

}  // namespace
