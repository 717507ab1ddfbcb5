#pragma once
// The asset-store loader for models: NAME is read from `modelsDir`/NAME.glb (or NAME.gltf) by a
// glTF 2.0 reader. Every node with a mesh becomes a part named after the node, its triangles placed
// by the node's transform in the file; materials keep their base colour and base-colour picture (PNG,
// read as every picture is: a phone-sized one, all of a model's pictures within picture::kMaxBytes).
// Errors name the file ("models/NAME.glb: ...") and what is wrong with it.
#include <filesystem>

#include "engine/core/asset.h"

namespace engine::content {

/// Most vertices a model may hold, all parts together.
constexpr std::size_t kMaxModelVertices = 1u << 20;

AssetStore::Loader modelLoader(std::filesystem::path modelsDir);

}  // namespace engine::content
