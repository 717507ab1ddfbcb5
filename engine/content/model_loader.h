#pragma once
// The asset-store loader for models: NAME is read from `modelsDir`/NAME.glb (or NAME.gltf) by a
// glTF 2.0 reader. Every node with a mesh becomes a part named after the node, its triangles placed
// by the node's transform in the file; materials keep their base colour and base-colour picture (PNG,
// read as every picture is: a phone-sized one, all of a model's pictures within picture::kMaxBytes, from
// their headers; their pixels are decoded when the model is first drawn, or at once while `whole`).
// Errors name the file ("models/NAME.glb: ...") and what is wrong with it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/asset.h"
#include "engine/visual/model.h"

namespace engine::content {

/// Most vertices a model may hold, all parts together.
constexpr std::size_t kMaxModelVertices = 1u << 20;
/// The largest model file read.
constexpr std::uintmax_t kMaxModelBytes = 256u << 20;

AssetStore::Loader modelLoader(std::filesystem::path modelsDir, std::function<bool()> whole = {});

/// A model read from the bytes of a .glb (`binary`) or .gltf file, as the loader reads one. Other files
/// it names are read only from `modelsDir`; errors start with `shown`, the name the file goes by. None,
/// with `error` set, when the bytes are not a usable model.
/// `whole`: the pictures decoded now (and kept in `rgba`), not only their headers read.
std::shared_ptr<Model> readModel(std::span<const std::uint8_t> bytes, bool binary,
                                 const std::filesystem::path& modelsDir, const std::string& shown,
                                 std::string* error, bool whole = false);

}  // namespace engine::content
