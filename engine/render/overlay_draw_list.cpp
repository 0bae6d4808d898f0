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
    // One growth check per quad rather than one per vertex and index: a menu adds thousands.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(),
                     {OverlayVertex{p[0], uv[0], color}, OverlayVertex{p[1], uv[1], color},
                      OverlayVertex{p[2], uv[2], color}, OverlayVertex{p[3], uv[3], color}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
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
