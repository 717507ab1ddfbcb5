#pragma once
// The interface's widgets as the renderer's UI items, bottom first.
#include "app/play/picture_cache.h"
#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace app {

/// Appends every shown widget of `world` to `list.ui`. Without an interface module nothing is added.
void addUiItems(const engine::World& world, PictureCache& pictures, engine::render::DrawList& list);

}  // namespace app
