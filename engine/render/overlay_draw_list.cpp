#include "engine/render/overlay_draw_list.h"

namespace Engine {

void OverlayDrawList::AddQuad(const Texture* texture, const Vector2 p[4], const Vector2 uv[4],
                              const Color& color, const Rect* clip) {
    const bool wantClip = clip != nullptr;
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().clip != wantClip || (wantClip && !(commands_.back().clipRect == *clip))) {
        OverlayCommand cmd;
        cmd.texture = texture;
        cmd.firstIndex = static_cast<uint32_t>(indices_.size());
        cmd.clip = wantClip;
        if (wantClip) cmd.clipRect = *clip;
        commands_.push_back(cmd);
    }
    // Written in place: a menu adds hundreds of quads a frame, and appending value by value
    // cost several times the writes themselves.
    const auto base = static_cast<uint32_t>(vertices_.size());
    OverlayVertex* v = vertices_.Append(4);
    for (int i = 0; i < 4; ++i) v[i] = {p[i], uv[i], color};
    uint32_t* index = indices_.Append(6);
    index[0] = base;
    index[1] = base + 1;
    index[2] = base + 2;
    index[3] = base;
    index[4] = base + 2;
    index[5] = base + 3;
    commands_.back().indexCount += 6;
}

void OverlayDrawList::AddQuad(const Texture* texture, const Rect& r, const Rect& u,
                              const Color& color, const Rect* clip) {
    const Vector2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vector2 uv[4] = {
        {u.x, u.y}, {u.x + u.width, u.y}, {u.x + u.width, u.y + u.height}, {u.x, u.y + u.height}};
    AddQuad(texture, p, uv, color, clip);
}

}  // namespace Engine
