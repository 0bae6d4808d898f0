/*
 * Looks up the active light in the current world on every call rather than caching it, while the
 * ambient colour is one process-wide value that doesn't belong to a world.
 */
#include "engine/render/light.h"

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace Engine {

namespace {
Color& Ambient() {
    static Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    return ambient;
}
}  // namespace

Light* Light::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    for (Light* l : w->FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

Vector3 Light::direction() const {
    return node()->forward();
}

Color RenderSettings::ambientLight() {
    return Ambient();
}
void RenderSettings::SetAmbientLight(const Color& color) {
    Ambient() = color;
}

}  // namespace Engine
