#pragma once
// The renderer's meshes for the models' parts and its repeating textures for world surfaces, made
// the first time each is drawn and kept for the renderer's life.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {
class Model;
class Texture;
}  // namespace engine

namespace engine::present {

class ModelCache {
 public:
  explicit ModelCache(engine::render::Renderer& renderer) : renderer_(renderer) {}
  /// The mesh of the model's part (its first for an empty name), in its own materials or all in the
  /// one named; 0 when the part is not there.
  engine::render::MeshId mesh(const engine::Model& model, const std::string& part,
                              const std::string& material);
  /// A picture as a repeating, mipmapped texture; 0 (and one warning) when its file cannot be read.
  engine::render::TextureId worldTexture(const engine::Texture& texture);
  std::vector<std::string> takeWarnings();

 private:
  engine::render::Renderer& renderer_;
  std::map<std::tuple<const engine::Model*, std::string, std::string>, engine::render::MeshId> meshes_;
  std::map<std::pair<const engine::Model*, int>, engine::render::TextureId> modelImages_;
  std::map<std::string, engine::render::TextureId> textures_;
  std::vector<std::string> warnings_;
};

}  // namespace engine::present
