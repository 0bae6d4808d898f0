#pragma once
// One pass over every UI tree of the current world: lays the rectangles out and lists the
// visible graphics with what the trees above them say (opacity, raycast blocking, clipping).
// Canvases come in ascending sorting order and graphics back to front, so the last entry is
// the one drawn on top.
#include <vector>

#include "engine/core/screen.h"

namespace Engine {

class Canvas;
class Graphic;

struct UiGraphicEntry {
    Graphic* graphic;
    Canvas* canvas;
    Rect rect;  // the graphic's rectangle, local to its node
    float alpha;
    bool blocksRaycasts;
    bool clipped;
    Rect clip;
};

class UiTree {
  public:
    static void Collect(std::vector<UiGraphicEntry>& out);
    // Root canvases that are active and enabled, in drawing order.
    static void RootCanvases(std::vector<Canvas*>& out);
};

}  // namespace Engine
