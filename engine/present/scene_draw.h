#pragma once
// What the main camera sees of the world, and the interface on top, as the renderer's draw list.
#include <string>
#include <vector>

#include "engine/present/model_cache.h"
#include "engine/present/picture_cache.h"
#include "engine/render/draw_list.h"

namespace engine {
class World;
}

namespace engine::present {

class SceneDraw {
 public:
  explicit SceneDraw(engine::render::Renderer& renderer) : pictures_(renderer), models_(renderer) {}
  /// Refills `list` from the world's state after a frame.
  void build(engine::World& world, engine::render::DrawList& list);
  /// Pictures that could not be read, each once.
  std::vector<std::string> takeWarnings() {
    std::vector<std::string> lines = pictures_.takeWarnings();
    for (std::string& line : models_.takeWarnings()) lines.push_back(std::move(line));
    return lines;
  }

 private:
  PictureCache pictures_;
  ModelCache models_;
};

/// The main camera's view, when there is a main camera.
bool mainCameraView(engine::World& world, engine::render::CameraView& view);

}  // namespace engine::present
