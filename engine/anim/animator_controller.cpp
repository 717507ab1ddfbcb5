/*
 * Wraps parsed controller definitions as assets: the loader reads a controller by name, and make
 * puts the resulting definition into a new asset that bears the definition's name.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/controller_parse.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::make(std::shared_ptr<const anim::ControllerDef> def) {
  auto c = std::make_shared<AnimatorController>();
  // Must come before the move below, which leaves `def` null.
  c->setName(def->name);
  c->def = std::move(def);
  return c;
}

AssetStore::Loader controllerLoader(std::filesystem::path controllersDir) {
  return [dir = std::move(controllersDir)](const std::string& name,
                                           std::string* error) -> std::shared_ptr<Asset> {
    anim::ControllerLoad load = anim::loadControllerFile(dir / (name + ".json"));
    if (!load) {
      if (error) *error = load.error();
      return nullptr;
    }
    return AnimatorController::make(*load);
  };
}

}  // namespace engine
