#pragma once
// Animation controllers as content assets (content/controllers/NAME.json), shared by every animator
// that uses them and kept for the life of the app.
#include <filesystem>
#include <memory>

#include "engine/anim/controller.h"
#include "engine/core/asset.h"

namespace engine {

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "controller";
  std::shared_ptr<const anim::ControllerDef> def;  ///< never null in a loaded asset

  static std::shared_ptr<AnimatorController> make(std::shared_ptr<const anim::ControllerDef> def);
};

/// The asset-store loader for controllers: NAME is read from `controllersDir`/NAME.json; errors name
/// the file and the place in it.
AssetStore::Loader controllerLoader(std::filesystem::path controllersDir);

}  // namespace engine
