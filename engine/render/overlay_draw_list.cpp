/*
 * Appends quads to one array and groups neighbours that share texture and clip into commands. Only
 * the last command can grow, which keeps the submission order and so what covers what.
 */
#include "engine/render/overlay_draw_list.h"

namespace Engine {

void OverlayDrawList::AddQuad(const Texture* texture, const Vector2 p[4], const Vector2 uv[4],
                              const Color& color, const Rect* clip) {
    const bool wantClip = clip != nullptr;
    // The rectangles are compared only when clipping is on. Unclipped quads with textures A, A, B,
    // A make three commands, since the last A can't join the first run.
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().clip != wantClip || (wantClip && !(commands_.back().clipRect == *clip))) {
        OverlayCommand cmd;
        cmd.texture = texture;
        // Read before the append below, so it is the index of the quad about to be added.
        cmd.firstQuad = static_cast<uint32_t>(quads_.size());
        cmd.clip = wantClip;
        if (wantClip) cmd.clipRect = *clip;
        commands_.push_back(cmd);
    }
    OverlayQuad& quad = *quads_.Append(1);
    for (int i = 0; i < 4; ++i) {
        quad.position[i] = p[i];
        quad.uv[i] = uv[i];
    }
    quad.color = color;
    ++commands_.back().quadCount;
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
