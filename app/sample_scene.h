#pragma once
// A small scene that shows the renderer at work: a lit coloured cube, a ground plane, a
// particle fountain and a UI panel with text. The window check screenshots it.
namespace Engine {
class World;
}

namespace Racer {

void BuildSampleScene(Engine::World& world);

}  // namespace Racer
