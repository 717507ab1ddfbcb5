#pragma once
// What the main camera sees of the world, and the interface on top, as the renderer's draw list.
#include <string>
#include <vector>

#include "app/play/picture_cache.h"
#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace app {

class SceneDraw {
 public:
  explicit SceneDraw(engine::render::Renderer& renderer) : pictures_(renderer) {}
  /// Refills `list` from the world's state after a frame.
  void build(engine::World& world, engine::render::DrawList& list);
  /// Pictures that could not be read, each once.
  std::vector<std::string> takeWarnings() { return pictures_.takeWarnings(); }

 private:
  PictureCache pictures_;
};

/// The main camera's view, when there is a main camera.
bool mainCameraView(engine::World& world, engine::render::CameraView& view);

}  // namespace app
