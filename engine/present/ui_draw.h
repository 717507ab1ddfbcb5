#pragma once
// The interface's widgets as the renderer's UI items, bottom first.
#include "engine/present/picture_cache.h"
#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace engine::present {

/// Appends every shown widget of `world` to `list.ui`. Without an interface module nothing is added.
void addUiItems(const engine::World& world, PictureCache& pictures, engine::render::DrawList& list);

/// Appends the shown Images and RawImages with no Canvas above them (the selection marker over a
/// target) to `list.ui` as pictures standing in the world: at their object's world position, facing
/// the camera, one world unit per unit of the object's world scale, farthest first. They go before
/// the interface's items so that the interface stays on top. `pictureW` x `pictureH` is the picture
/// the UI items are in; nothing is added without a camera.
void addWorldImages(const engine::World& world, PictureCache& pictures, float pictureW, float pictureH,
                    engine::render::DrawList& list);

}  // namespace engine::present
