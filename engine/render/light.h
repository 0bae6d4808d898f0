#pragma once
// The scene's directional light (the first enabled one lights everything), and the flat
// ambient term added to every lit surface.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Light final : public Component {
  public:
    Color color = Color::White();
    float intensity = 1.0f;

    // The first enabled light on an active node, or null.
    static Light* main();
    // The direction light travels in: its node's forward axis.
    Vector3 direction() const;
};

struct RenderSettings {
    static Color ambientLight();
    static void SetAmbientLight(const Color& color);
};

}  // namespace Engine
