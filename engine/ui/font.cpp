#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/asset_folder.h"
#include "engine/core/log.h"

namespace Engine {

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

Font::Font(std::string name, std::vector<uint8_t> data)
    : name_(std::move(name)), data_(std::move(data)), impl_(std::make_unique<Impl>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Could not open font {}", path);
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (data.size() < 12 || data.size() > (64u << 20)) {
        Log::Error("Not a font file: {}", path);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path, std::move(data)));
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
        Log::Error("Not a font file: {}", path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                          &font->impl_->lineGap);
    return font;
}

std::shared_ptr<Font> Font::Load(std::string_view assetPath) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (AssetFolder::IsSafePath(assetPath))
        font = LoadFile((AssetFolder::root() / (std::string(assetPath) + ".ttf")).string());
    else
        Log::Error("Bad font path {}", assetPath);
    // Failures are remembered too, so a missing font is reported once, not every frame.
    cache.emplace(std::string(assetPath), font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    return Load("Fonts/DejaVuSans");
}

float Font::Ascent(float size) const {
    return static_cast<float>(impl_->ascent) * impl_->Scale(size);
}
float Font::Descent(float size) const {
    return static_cast<float>(impl_->descent) * impl_->Scale(size);
}
float Font::LineHeight(float size) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(uint32_t cp, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &advance, &bearing);
    return static_cast<float>(advance) * impl_->Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           impl_->Scale(size);
}

bool Font::HasGlyph(uint32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

const Texture* Font::page(int index) const {
    return index >= 0 && static_cast<size_t>(index) < pages_.size()
               ? pages_[static_cast<size_t>(index)].get()
               : nullptr;
}

bool Font::Place(int width, int height, int& page, int& x, int& y) {
    // Shelves left to right, bottom to top, a pixel of gutter so samples never bleed.
    const int w = width + 1, h = height + 1;
    if (w > kPageSize || h > kPageSize) return false;
    if (!pages_.empty() && shelfX_ + w > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {
        std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 255);
        for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
        pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize, std::move(clear)));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = (static_cast<uint64_t>(cp) << 32) | static_cast<uint32_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph glyph;
    const float scale = impl_->Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1,
                                &y1);
    const int w = x1 - x0, h = y1 - y0;
    int page = 0, px = 0, py = 0;
    if (w > 0 && h > 0 && Place(w, h, page, px, py)) {
        std::vector<uint8_t> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeCodepointBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale,
                                  static_cast<int>(cp));
        auto& pixels = pages_[static_cast<size_t>(page)]->mutablePixels();
        // Atlas rows run bottom-up; the rasteriser's run top-down.
        for (int r = 0; r < h; ++r) {
            const size_t row = static_cast<size_t>(py + h - 1 - r) * kPageSize;
            for (int c = 0; c < w; ++c)
                pixels[(row + static_cast<size_t>(px + c)) * 4 + 3] =
                    bitmap[static_cast<size_t>(r * w + c)];
        }
        const float inv = 1.0f / static_cast<float>(kPageSize);
        glyph.page = page;
        glyph.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w),
                     static_cast<float>(h)};
        glyph.uv = {static_cast<float>(px) * inv, static_cast<float>(py) * inv,
                    static_cast<float>(w) * inv, static_cast<float>(h) * inv};
    }
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace Engine
