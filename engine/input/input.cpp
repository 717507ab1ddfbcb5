/*
 * Looks up a world's InputSystem by type; installing may create one, reading never does.
 */
#include "engine/input/input.h"

#include "engine/core/app.h"

namespace engine {

InputSystem& installInput(World& world) {
  if (InputSystem* s = world.system<InputSystem>()) return *s;
  return *world.addSystem(std::make_unique<InputSystem>());
}

const InputState& Input::state() {
  // Static, since the returned reference must outlive this call.
  static const InputState nothing;
  App* app = App::currentOrNull();
  InputSystem* s = app ? app->world().system<InputSystem>() : nullptr;
  return s ? s->state() : nothing;
}

}  // namespace engine
