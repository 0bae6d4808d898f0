#pragma once
// The UI's hand-over to the renderer: every frame the window backend asks for the triangles of
// all canvases and draws them after the 3-D world.
#include <vector>

#include "engine/render/overlay_draw_list.h"
#include "engine/ui/ui_tree.h"

namespace Engine {

// One frame's UI, in two steps: first laid out and listed, then drawn. Graphics under an opaque
// one that covers the whole screen (a full-screen menu's background) are not drawn, as they
// could not show; nor, then, need anything drawn before the UI (the 3-D world).
class UiOverlay {
  public:
    // Lays out every UI tree of the current world and lists its visible graphics. True when
    // one of them covers the whole screen.
    bool Collect();
    // Clears `out` and fills it with the listed graphics that can show: canvases in ascending
    // sorting order, each back to front in tree order.
    void Build(OverlayDrawList& out);

  private:
    std::vector<UiGraphicEntry> entries_;  // kept, so a steady frame allocates nothing
    size_t firstShown_ = 0;
};

// Both steps at once.
void BuildUiOverlay(OverlayDrawList& out);

}  // namespace Engine
