#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/asset_folder.h"
#include "engine/core/log.h"
#include "engine/platform/bounded_read.h"

namespace Engine {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int unitsPerEm = 0;
    int ascent = 0, descent = 0, lineGap = 0;
    int pixelSize = 0;  // the size the face is set to now

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    float Scale(float size) const { return size / static_cast<float>(unitsPerEm); }
    FT_UInt Index(uint32_t cp) const { return FT_Get_Char_Index(face, cp); }

    // A glyph's coverage, rows top-down, placed relative to the pen: `left` pixels right and
    // `top` pixels up to its top-left corner.
    struct Bitmap {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };
    // False for a glyph that cannot be drawn or would not fit an atlas page.
    bool Rasterise(uint32_t cp, int size, Bitmap& out);
};

Font::Font(std::string name, std::vector<uint8_t> data)
    : name_(std::move(name)), data_(std::move(data)), impl_(std::make_unique<Impl>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    std::string why;
    auto data = ReadFileAtMost(path, kMaxFileBytes, why);
    if (!data) {
        Log::Error("Could not open font {}: {}", path, why);
        return nullptr;
    }
    return LoadBytes(path, std::move(*data));
}

std::shared_ptr<Font> Font::LoadBytes(std::string name, std::vector<uint8_t> data) {
    if (data.size() < 12 || data.size() > kMaxFileBytes) {
        Log::Error("Not a font file: {}", name);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(std::move(name), std::move(data)));
    Impl& impl = *font->impl_;
    if (FT_Init_FreeType(&impl.library) != 0) {
        Log::Error("Could not start the font rasteriser for {}", font->name_);
        return nullptr;
    }
    // The face reads the bytes in place; they live as long as the font.
    const FT_Error error = FT_New_Memory_Face(
        impl.library, font->data_.data(), static_cast<FT_Long>(font->data_.size()), 0, &impl.face);
    // Only outline fonts scale to every size the UI asks for.
    if (error != 0 || !FT_IS_SCALABLE(impl.face) || impl.face->units_per_EM == 0 ||
        impl.face->num_glyphs <= 0) {
        Log::Error("Not a font file: {}", font->name_);
        return nullptr;
    }
    impl.unitsPerEm = impl.face->units_per_EM;
    // Line metrics from the horizontal header, as the layout has always used them.
    if (const auto* hhea =
            static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(impl.face, FT_SFNT_HHEA))) {
        impl.ascent = hhea->Ascender;
        impl.descent = hhea->Descender;
        impl.lineGap = hhea->Line_Gap;
    } else {
        impl.ascent = impl.face->ascender;
        impl.descent = impl.face->descender;
        impl.lineGap = std::max(0, impl.face->height - impl.face->ascender + impl.face->descender);
    }
    return font;
}

std::shared_ptr<Font> Font::Load(std::string_view assetPath) {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (auto file = AssetFolder::Resolve(assetPath, ".ttf")) font = LoadFile(file->string());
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
    FT_Fixed advance = 0;
    if (FT_Get_Advance(impl_->face, impl_->Index(cp), FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<float>(advance) * impl_->Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    if (!FT_HAS_KERNING(impl_->face)) return 0;
    FT_Vector kern{};
    if (FT_Get_Kerning(impl_->face, impl_->Index(left), impl_->Index(right), FT_KERNING_UNSCALED,
                       &kern) != 0)
        return 0;
    return static_cast<float>(kern.x) * impl_->Scale(size);
}

bool Font::HasGlyph(uint32_t cp) const {
    return impl_->Index(cp) != 0;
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

bool Font::Impl::Rasterise(uint32_t cp, int size, Bitmap& out) {
    if (pixelSize != size) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
        pixelSize = size;
    }
    // No hinting: the glyph programs of a font file are not run, and glyphs keep the shapes
    // they have always had here. Embedded bitmaps are skipped for the same look at every size.
    if (FT_Load_Glyph(face, Index(cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Refuse a glyph larger than an atlas page before it is drawn, not after.
    FT_BBox box{};
    FT_Outline_Get_CBox(&slot->outline, &box);
    const long width = (box.xMax - box.xMin) / 64, height = (box.yMax - box.yMin) / 64;
    if (width >= kPageSize || height >= kPageSize) return false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width >= kPageSize ||
        bitmap.rows >= kPageSize)
        return false;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    const int pitch = std::abs(bitmap.pitch);
    for (int r = 0; r < out.height; ++r) {
        // Rows run top-down whichever way the rasteriser stored them.
        const int row = bitmap.pitch >= 0 ? r : out.height - 1 - r;
        std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch, out.width,
                    out.pixels.begin() + static_cast<ptrdiff_t>(r) * out.width);
    }
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = (static_cast<uint64_t>(cp) << 32) | static_cast<uint32_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph glyph;
    Impl::Bitmap bitmap;
    const bool drawn = impl_->Rasterise(cp, pixelSize, bitmap);
    const int w = bitmap.width, h = bitmap.height;
    int page = 0, px = 0, py = 0;
    if (drawn && w > 0 && h > 0 && Place(w, h, page, px, py)) {
        auto& pixels = pages_[static_cast<size_t>(page)]->mutablePixels();
        // Atlas rows run bottom-up.
        for (int r = 0; r < h; ++r) {
            const size_t row = static_cast<size_t>(py + h - 1 - r) * kPageSize;
            for (int c = 0; c < w; ++c)
                pixels[(row + static_cast<size_t>(px + c)) * 4 + 3] =
                    bitmap.pixels[static_cast<size_t>(r * w + c)];
        }
        const float inv = 1.0f / static_cast<float>(kPageSize);
        glyph.page = page;
        glyph.box = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - h),
                     static_cast<float>(w), static_cast<float>(h)};
        glyph.uv = {static_cast<float>(px) * inv, static_cast<float>(py) * inv,
                    static_cast<float>(w) * inv, static_cast<float>(h) * inv};
    }
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace Engine
