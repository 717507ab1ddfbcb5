#pragma once
// A model: triangle meshes read from a glTF 2.0 file of content/models, one named part per mesh node
// (a character's torso, head, arms and legs as the templates name them), each made of surfaces that
// wear one of the file's materials. Plain data, kept for the life of the app; the desktop player
// draws it, the rest of the game only names it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

struct ModelVertex {
  Vec3 position;  ///< in the part's own space, as the mesh renderer's object places it
  Vec3 normal;
  float u = 0, v = 0;  ///< texture coordinates, v down from the picture's top row
};

/// A material: a base colour, times its picture when it has one.
struct ModelMaterial {
  std::string name;
  Color baseColour;
  int image = -1;  ///< index into Model::images, or -1
};

/// A picture a material wears: 8-bit RGBA, top row first, or the PNG file it is decoded from when it
/// is first drawn (`png`, whose size the loader has checked; `rgba` is then empty).
struct ModelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint8_t> png;
};

/// A run of triangles in one material.
struct ModelSurface {
  std::uint32_t firstIndex = 0, indexCount = 0;
  int material = 0;  ///< index into Model::materials
};

struct ModelPart {
  std::string name;  ///< the node's name in the file
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three a triangle, wound clockwise seen from outside
  std::vector<ModelSurface> surfaces;
  Vec3 centre;       ///< of a sphere around every vertex
  float radius = 0;  ///< of that sphere
};

class Model : public Asset {
 public:
  static constexpr const char* kAssetKind = "model";
  std::filesystem::path file;  ///< the file it was read from
  std::vector<ModelPart> parts;
  std::vector<ModelMaterial> materials;
  std::vector<ModelImage> images;

  /// A model loaded for a run holds its parts' and materials' names only (what a scene's mesh
  /// renderers are checked against); `whole` reads the rest from the file the first time someone asks
  /// (whoever draws it) and keeps it. A model read whole, or made in code, is itself.
  using ReadWhole = std::function<std::shared_ptr<const Model>(std::string* error)>;
  void setReadWhole(ReadWhole read) { readWhole_ = std::move(read); }
  /// The whole model; null with `error` set when its file turns out unreadable.
  const Model* whole(std::string* error = nullptr) const;

  /// The part named so; with an empty name, the first part. nullptr when there is none.
  const ModelPart* part(const std::string& name) const;
  /// Index of the material named so, or -1.
  int material(const std::string& name) const;
  /// The part names, comma-separated, for messages.
  std::string partNames() const;
  std::string materialNames() const;

 private:
  ReadWhole readWhole_;
  mutable std::shared_ptr<const Model> whole_;
  mutable std::string wholeError_;
};

}  // namespace engine
