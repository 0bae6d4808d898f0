#pragma once
// Screen-space triangles drawn over the 3-D world, back to front in submission order. The UI
// fills one each frame; the window backend draws it, the headless backend ignores it.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/render/frame_array.h"
#include "engine/render/texture.h"

namespace Engine {

struct OverlayVertex {
    Vector2 position;  // screen pixels, origin bottom left
    Vector2 uv;        // texture coordinates, origin bottom left of the image
    Color color;
};

struct OverlayCommand {
    const Texture* texture = nullptr;  // null draws with white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;  // scissor to clipRect (screen pixels)
    Rect clipRect{};
};

class OverlayDrawList {
  public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
        commands_.clear();
    }
    // Corners counter-clockwise from bottom left. Consecutive quads of one texture and clip
    // share a command.
    void AddQuad(const Texture* texture, const Vector2 p[4], const Vector2 uv[4],
                 const Color& color, const Rect* clip = nullptr);
    void AddQuad(const Texture* texture, const Rect& rect, const Rect& uvRect, const Color& color,
                 const Rect* clip = nullptr);

    std::span<const OverlayVertex> vertices() const { return vertices_.view(); }
    std::span<const uint32_t> indices() const { return indices_.view(); }
    const std::vector<OverlayCommand>& commands() const { return commands_; }

  private:
    FrameArray<OverlayVertex> vertices_;
    FrameArray<uint32_t> indices_;
    std::vector<OverlayCommand> commands_;
};

}  // namespace Engine
