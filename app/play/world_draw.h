#pragma once
// The world's shapes, lights, tracer lines and particles as the renderer's draw items.
#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace app {

/// Appends what is shown now: enabled components on active objects.
void addWorldItems(const engine::World& world, engine::render::DrawList& list);

}  // namespace app
