#pragma once
// A TrueType or OpenType font rasterised on demand (by FreeType) into glyph atlas textures,
// one set of glyphs per pixel size. Metrics are in pixels at a given font size (the em size),
// y up from the baseline. Font files are outside input: a damaged one is refused or draws
// empty glyphs, never more than an atlas page per glyph.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/texture.h"

namespace Engine {

class Font {
  public:
    struct Glyph {
        int page = -1;  // atlas texture; -1 for glyphs without pixels (spaces)
        Rect box{};     // the bitmap relative to the pen on the baseline, pixels, y up
        Rect uv{};      // in the atlas page
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (and an error in the log) when the file is missing or not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& path);
    // The same from the bytes of a font file; `name` names it in messages.
    static std::shared_ptr<Font> LoadBytes(std::string name, std::vector<uint8_t> data);
    // A font of the asset folder by name: "Fonts/DejaVuSans" -> <assets>/Fonts/DejaVuSans.ttf.
    // Loaded once and shared.
    static std::shared_ptr<Font> Load(std::string_view assetPath);
    // The shipped sans-serif font (DejaVu Sans).
    static std::shared_ptr<Font> Default();

    const std::string& name() const { return name_; }
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    bool HasGlyph(uint32_t codepoint) const;

    // The glyph rasterised at a whole pixel size; rasterised into the atlas on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    const Texture* page(int index) const;
    size_t pageCount() const { return pages_.size(); }

    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPixelSize = 256;
    static constexpr size_t kMaxFileBytes = 64u << 20;

  private:
    struct Impl;
    Font(std::string name, std::vector<uint8_t> data);
    bool Place(int width, int height, int& page, int& x, int& y);

    std::string name_;
    std::vector<uint8_t> data_;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace Engine
