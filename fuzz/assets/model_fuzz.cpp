// Any bytes, as a .glb when they start as one and as a .gltf otherwise: the model loader either builds a
// model whose every index, surface, material and picture holds, or refuses it with a message naming the
// file. Other files a model names are looked for in an empty models folder.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/content/model_loader.h"
#include "engine/picture/png_read.h"
#include "engine/visual/model.h"

namespace {

const std::filesystem::path& modelsFolder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("shamble-model-fuzz-" + std::to_string(::getpid())) /
             "models";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

bool holds(const engine::Model& m) {
  if (m.parts.empty() || m.materials.empty()) return false;
  for (const engine::ModelImage& image : m.images)
    if (image.width < 1 || image.width > engine::picture::kMaxSide || image.height < 1 ||
        image.height > engine::picture::kMaxSide ||
        image.rgba.size() !=
            engine::picture::decodedBytes(std::uint64_t(image.width), std::uint64_t(image.height)))
      return false;
  for (const engine::ModelMaterial& mat : m.materials)
    if (mat.image < -1 || mat.image >= int(m.images.size())) return false;
  for (const engine::ModelPart& part : m.parts) {
    if (part.vertices.size() > engine::content::kMaxModelVertices || part.indices.size() % 3 != 0)
      return false;
    for (std::uint32_t i : part.indices)
      if (i >= part.vertices.size()) return false;
    for (const engine::ModelSurface& s : part.surfaces)
      if (std::uint64_t(s.firstIndex) + s.indexCount > part.indices.size() || s.material < 0 ||
          s.material >= int(m.materials.size()))
        return false;
    for (const engine::ModelVertex& v : part.vertices)
      if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  std::string error;
  // Read whole (the checker's way), its pictures decoded.
  auto model =
      engine::content::readModel({data, size}, binary, modelsFolder(), "models/Fuzz.glb", &error, true);
  if (!model) {
    if (error.rfind("models/Fuzz.glb: ", 0) != 0) std::abort();
    return 0;
  }
  if (!holds(*model)) std::abort();
  // Read for drawing later: the same model, its pictures kept as their files until drawn, each of the
  // size its header promised or refused when decoded.
  std::string later;
  auto kept = engine::content::readModel({data, size}, binary, modelsFolder(), "models/Fuzz.glb", &later);
  if (!kept || kept->parts.size() != model->parts.size() || kept->images.size() != model->images.size())
    std::abort();
  for (std::size_t i = 0; i < kept->images.size(); ++i) {
    const engine::ModelImage& image = kept->images[i];
    if (image.png.empty() || image.width != model->images[i].width || image.height != model->images[i].height)
      std::abort();
    engine::Result<engine::picture::Rgba> drawn = engine::picture::decodePng(image.png);
    if (drawn && (drawn->width != image.width || drawn->height != image.height)) std::abort();
  }
  return 0;
}
