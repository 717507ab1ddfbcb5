#include "app/play/control_keys.h"

#include "app/host/bridge.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace app {
namespace {

constexpr const char* kHandler = "ButtonHandler";

engine::Component* findHandler(engine::World& world, const engine::TypeInfo*& type) {
  type = engine::TypeRegistry::instance().find(kHandler);
  if (!type) return nullptr;
  auto found = world.findComponents(*type);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

void ControlKeys::call(engine::World& world, const std::vector<const char*>& operations) {
  const engine::TypeInfo* type = nullptr;
  engine::Component* handler = findHandler(world, type);
  if (!handler) return;
  for (const char* name : operations) {
    const engine::OpInfo* op = type->op(name);
    if (!op) {
      problem_ = std::string(kHandler) + " has no operation " + name;
      continue;
    }
    if (engine::App* app = world.app()) host::noteCall(*app, kHandler, name);
    // Reflection hands the operation its own class's pointer; components derive singly from Component.
    std::string why = op->call(static_cast<void*>(handler), {}, nullptr);
    if (!why.empty()) problem_ = std::string(kHandler) + "." + name + ": " + why;
  }
}

// Both walk keys held: the one still held after a release wins, as a finger sliding across the buttons would.
void ControlKeys::walk(engine::World& world) {
  if (leftHeld_ > 0 && rightHeld_ == 0) call(world, {"ButtonNegative"});
  if (rightHeld_ > 0 && leftHeld_ == 0) call(world, {"ButtonPositive"});
  if (leftHeld_ == 0 && rightHeld_ == 0) call(world, {"ButtonNeutral"});
}

void ControlKeys::press(engine::World& world, ControlKey key) {
  switch (key) {
    case ControlKey::WalkLeft:
      ++leftHeld_;
      if (leftHeld_ == 1) call(world, {"ButtonNegative"});
      break;
    case ControlKey::WalkRight:
      ++rightHeld_;
      if (rightHeld_ == 1) call(world, {"ButtonPositive"});
      break;
    case ControlKey::ChangeWeapon:
      call(world, {"ChangeWeaponDown", "UpdateWeaponID"});
      break;
    case ControlKey::Pause:
      togglePause(world);
      break;
  }
}

void ControlKeys::release(engine::World& world, ControlKey key) {
  switch (key) {
    case ControlKey::WalkLeft:
      if (leftHeld_ > 0 && --leftHeld_ == 0) walk(world);
      break;
    case ControlKey::WalkRight:
      if (rightHeld_ > 0 && --rightHeld_ == 0) walk(world);
      break;
    case ControlKey::ChangeWeapon:
      call(world, {"ChangeWeaponUp"});
      break;
    case ControlKey::Pause:
      break;
  }
}

bool ControlKeys::pauseMenuShows(engine::World& world) {
  const engine::TypeInfo* type = nullptr;
  engine::Component* handler = findHandler(world, type);
  const engine::FieldInfo* field = handler ? type->field("pauseMenu") : nullptr;
  if (!field) return false;
  std::string why;
  auto* menu = dynamic_cast<engine::SceneObject*>(
      engine::value::resolveRef(field->get(handler), engine::typeOf<engine::SceneObject>(), &why));
  return menu && menu->activeInHierarchy();
}

// Space opens the pause menu, or closes it when it shows. While the game stands still for another
// reason (the game-over pause) it does nothing: resuming would restart a finished run.
void ControlKeys::togglePause(engine::World& world) {
  if (pauseMenuShows(world))
    call(world, {"PlayGame"});
  else
    pause(world);
}

void ControlKeys::pause(engine::World& world) {
  if (!pauseMenuShows(world) && world.time().timeScale > 0) call(world, {"PauseGame"});
}

}  // namespace app
