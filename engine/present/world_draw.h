#pragma once
// The world's shapes, lights, tracer lines and particles as the renderer's draw items.
#include "engine/present/model_cache.h"
#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace engine::present {

/// Appends what is shown now: enabled components on active objects; the first shown Environment
/// sets the sky, the fog and the ambient light; each BlobShadow lies on what a ray down meets.
void addWorldItems(engine::World& world, ModelCache& models, engine::render::DrawList& list);

}  // namespace engine::present
