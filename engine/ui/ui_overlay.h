#pragma once
// The UI's hand-over to the renderer: every frame the window backend asks for the triangles of
// all canvases and draws them after the 3-D world.
#include "engine/render/overlay_draw_list.h"

namespace Engine {

// Clears `out` and fills it with every visible graphic of the current world: canvases in
// ascending sorting order, each back to front in tree order. Lays the UI out first.
void BuildUiOverlay(OverlayDrawList& out);

}  // namespace Engine
