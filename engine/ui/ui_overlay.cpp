#include "engine/ui/ui_overlay.h"

#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"

namespace Engine {

void BuildUiOverlay(OverlayDrawList& out) {
    out.Clear();
    static std::vector<UiGraphicEntry> entries;  // reused: the UI runs on the main thread
    UiTree::Collect(entries);
    for (const UiGraphicEntry& e : entries)
        e.graphic->Draw(out, *e.canvas, e.rect, e.alpha, e.clipped ? &e.clip : nullptr);
    entries.clear();
}

}  // namespace Engine
