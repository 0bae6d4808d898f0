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
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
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
