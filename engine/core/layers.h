#pragma once
// The built-in layer names nodes are put on (cameras and physics test layers by number).
#include <string_view>

namespace Engine {

class LayerMask {
  public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;

    // The layer number of a built-in name; -1 for any other name.
    static constexpr int NameToLayer(std::string_view name) {
        if (name == "Default") return Default;
        if (name == "TransparentFX") return TransparentFX;
        if (name == "Ignore Raycast") return IgnoreRaycast;
        if (name == "Water") return Water;
        if (name == "UI") return UI;
        return -1;
    }
};

}  // namespace Engine
