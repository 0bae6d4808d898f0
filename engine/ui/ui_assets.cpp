/*
 * Loads UI images through a shared cache and reads textures, sprites, fonts and rectangles from
 * JSON. RegisterUiAssetsTypes hands the readers to the reflection system. A reader returns false
 * after a failure and assigns its output only once everything has succeeded, so a bad value leaves
 * the target as it was. ReadSprite builds on ReadTexture, which goes through LoadUiTexture, so
 * sprites naming the same path share one texture.
 */
#include "engine/ui/ui_assets.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset_folder.h"
#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"

namespace Engine {

std::shared_ptr<Texture> LoadUiTexture(std::string_view assetPath) {
    // Holds a reference to each texture for the rest of the run. The transparent std::less<> lets
    // find take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::shared_ptr<Texture> texture;
    if (auto file = AssetFolder::Resolve(assetPath, ".png"))
        texture = Texture::LoadPng(file->string());
    // A null stored here is returned by later calls, so an image added after a failed load is not
    // picked up during this run.
    cache.emplace(std::string(assetPath), texture);  // failures too: reported once
    return texture;
}

namespace {

bool ReadRect(Rect& out, const Json& j, ReadContext& ctx) {
    float v[4];
    if (!Detail::ReadFloats(v, 4, j, ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadTexture(std::shared_ptr<Texture>& out, const Json& j, ReadContext& ctx) {
    std::string path;
    if (!Detail::ReadString(path, j, ctx)) return false;
    auto texture = LoadUiTexture(path);
    if (!texture) return ctx.Fail("no image \"" + path + "\"");
    out = std::move(texture);
    return true;
}

bool ReadSprite(std::shared_ptr<Sprite>& out, const Json& j, ReadContext& ctx) {
    std::shared_ptr<Texture> texture;
    if (j.is_string()) {
        if (!ReadTexture(texture, j, ctx)) return false;
        out = Sprite::Create(std::move(texture));
        return true;
    }
    if (!j.is_object()) return ctx.Fail("expected an image path or a sprite object");
    Rect rect{};
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 100.0f;
    Vector4 border{0, 0, 0, 0};
    // Walks the members present instead of looking up known names, so a misspelt field is an
    // error. Their order is free, as the sprite is created after the loop.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        ctx.PushField(key);
        bool ok;
        if (key == "texture")
            ok = ReadTexture(texture, *it, ctx);
        else if (key == "rect")
            ok = ReadRect(rect, *it, ctx);
        else if (key == "pivot")
            ok = ReadValue(pivot, *it, ctx);
        else if (key == "pixelsPerUnit")
            ok = ReadValue(ppu, *it, ctx);
        else if (key == "border")
            ok = ReadValue(border, *it, ctx);
        else
            ok = ctx.Fail("unknown sprite field");
        // Pops before the failure return, so each PushField is matched on both paths.
        ctx.PopField();
        if (!ok) return false;
    }
    if (!texture) return ctx.Fail("a sprite needs a texture");
    // Sprite::Create would quietly replace such a value with 100; failing here makes the mistake
    // visible.
    if (ppu <= 0) return ctx.Fail("pixelsPerUnit must be positive");
    // An omitted rect is still empty here, and Create widens it to the whole texture.
    out = Sprite::Create(std::move(texture), rect, pivot, ppu, border);
    return true;
}

bool ReadFont(std::shared_ptr<Font>& out, const Json& j, ReadContext& ctx) {
    std::string path;
    if (!Detail::ReadString(path, j, ctx)) return false;
    auto font = Font::Load(path);
    if (!font) return ctx.Fail("no font \"" + path + "\"");
    out = std::move(font);
    return true;
}

}  // namespace

// Fields of these types, such as Text's font, are not enums or plain structs, so each gets a
// reader function of its own.
void RegisterUiAssetsTypes() {
    Reflect::Type<Rect>("Rect", ReadRect);
    Reflect::Type<std::shared_ptr<Texture>>("Texture", ReadTexture);
    Reflect::Type<std::shared_ptr<Sprite>>("Sprite", ReadSprite);
    Reflect::Type<std::shared_ptr<Font>>("Font", ReadFont);
}

}  // namespace Engine
