/*
 * Turns a model's part into a renderer mesh, and a picture file into a repeating texture, once per
 * key; later calls are answered from maps. Failures are stored as 0 too, so the same request is
 * not tried again at each draw, and the reason waits in a list that takeWarnings empties. Model
 * keys are addresses, so a model must stay in place while the cache is in use.
 */
#include "engine/present/model_cache.h"

#include <utility>

#include "engine/picture/png_read.h"
#include "engine/ui/ui_assets.h"
#include "engine/visual/model.h"

namespace engine::present {

namespace render = engine::render;

render::MeshId ModelCache::mesh(const engine::Model& named, const std::string& part,
                                const std::string& material) {
  auto key = std::make_tuple(&named, part, material);
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  // A run's model holds names only: the rest is read now, the first time it is drawn.
  std::string unread;
  const engine::Model* whole = named.whole(&unread);
  if (!whole) {
    warnings_.push_back(unread);
    meshes_.emplace(key, 0);
    return 0;
  }
  const engine::Model& model = *whole;
  const engine::ModelPart* p = model.part(part);
  render::MeshId id = 0;
  if (p) {
    render::MeshData data;
    data.vertices.reserve(p->vertices.size());
    for (const engine::ModelVertex& v : p->vertices)
      data.vertices.push_back({v.position, v.normal, v.u, v.v});
    data.indices = p->indices;
    data.centre = p->centre;
    data.radius = p->radius;
    // A negative index leaves each surface its own material; otherwise the named one replaces them
    // all.
    int only = material.empty() ? -1 : model.material(material);
    for (const engine::ModelSurface& s : p->surfaces) {
      int m = only >= 0 ? only : s.material;
      // A surface whose material index is out of range is left out of the mesh.
      if (m < 0 || m >= static_cast<int>(model.materials.size())) continue;
      const engine::ModelMaterial& mat = model.materials[m];
      render::TextureId texture = 0;
      if (mat.image >= 0 && mat.image < static_cast<int>(model.images.size())) {
        // The key has no part or material name, so meshes that use the same image of a model share
        // one texture and decode it once.
        auto imageKey = std::make_pair(&model, mat.image);
        auto it = modelImages_.find(imageKey);
        if (it == modelImages_.end()) {
          const engine::ModelImage& image = model.images[mat.image];
          render::RgbaImage rgba;
          rgba.width = image.width, rgba.height = image.height, rgba.pixels = image.rgba;
          std::string error;
          if (!image.png.empty()) {  // decoded here, the one time it is drawn
            Result<picture::Rgba> decoded = picture::decodePng(image.png);
            if (decoded)
              rgba.width = decoded->width, rgba.height = decoded->height,
              rgba.pixels = std::move(decoded->pixels);
            else
              error = "picture " + std::to_string(mat.image) + ": " + decoded.error();
          }
          // A decoding error skips the upload, so its reason is still in `error` for the warning.
          // The 0 is kept as well, and surfaces with this image get texture 0.
          render::TextureId made = error.empty() ? renderer_.addTexture(rgba, true, &error) : 0;
          if (!made) warnings_.push_back(model.file.string() + ": " + error);
          it = modelImages_.emplace(imageKey, made).first;
        }
        texture = it->second;
      }
      data.surfaces.push_back({s.firstIndex, s.indexCount, mat.baseColour, texture});
    }
    id = renderer_.addMesh(data);
  }
  // A part that is not found is stored as 0 without a warning.
  meshes_.emplace(key, id);
  return id;
}

render::TextureId ModelCache::worldTexture(const engine::Texture& texture) {
  std::string key = texture.file.string();
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  Result<render::RgbaImage> image = render::loadPng(texture.file);
  std::string error = image.error();
  render::TextureId id = 0;
  if (image) id = renderer_.addTexture(*image, true, &error);
  // rfind from position 0 tests for a prefix: a reason that already starts with the file's path is
  // not given it twice.
  if (!id)
    warnings_.push_back(error.rfind(texture.file.string(), 0) == 0 ? error
                                                                   : texture.file.string() + ": " + error);
  textures_.emplace(key, id);
  return id;
}

std::vector<std::string> ModelCache::takeWarnings() {
  return std::exchange(warnings_, {});
}

}  // namespace engine::present
