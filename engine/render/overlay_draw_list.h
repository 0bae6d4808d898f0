#pragma once
// Screen-space quads drawn over the 3-D world, back to front in submission order. The UI fills
// one each frame; the window backend draws it, the headless backend ignores it.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/render/frame_array.h"
#include "engine/render/texture.h"

namespace Engine {

// Corners counter-clockwise from bottom left, drawn as the triangles 0 1 2 and 0 2 3. One colour
// for the four and no index list keep a quad at 80 bytes: a menu opening writes hundreds of
// them into memory no frame touched for a while.
struct OverlayQuad {
    Vector2 position[4];  // screen pixels, origin bottom left
    Vector2 uv[4];        // texture coordinates, origin bottom left of the image
    Color color;
};

struct OverlayCommand {
    const Texture* texture = nullptr;  // null draws with white
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    bool clip = false;  // scissor to clipRect (screen pixels)
    Rect clipRect{};
};

class OverlayDrawList {
  public:
    void Clear() {
        quads_.clear();
        commands_.clear();
    }
    // Corners counter-clockwise from bottom left. Consecutive quads of one texture and clip
    // share a command.
    void AddQuad(const Texture* texture, const Vector2 p[4], const Vector2 uv[4],
                 const Color& color, const Rect* clip = nullptr);
    void AddQuad(const Texture* texture, const Rect& rect, const Rect& uvRect, const Color& color,
                 const Rect* clip = nullptr);

    std::span<const OverlayQuad> quads() const { return quads_.view(); }
    const std::vector<OverlayCommand>& commands() const { return commands_; }

  private:
    FrameArray<OverlayQuad> quads_;
    std::vector<OverlayCommand> commands_;
};

}  // namespace Engine
