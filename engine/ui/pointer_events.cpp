/*
 * Runs the press and release lists, each through its own method and operation, with the object's
 * name and the list's name put in front of any warning.
 */
#include "engine/ui/pointer_events.h"

#include "engine/core/scene_object.h"

namespace engine {

void PointerEvents::pointerDown() {
  invokeBindings(onDown, "PointerEvents on '" + name() + "': onDown", object().world());
}
void PointerEvents::pointerUp() {
  invokeBindings(onUp, "PointerEvents on '" + name() + "': onUp", object().world());
}

void PointerEvents::reflect(TypeBuilder<PointerEvents>& t) {
  t.field("onDown", &PointerEvents::onDown)
      .field("onUp", &PointerEvents::onUp)
      .op("PointerDown", &PointerEvents::pointerDown)
      .op("PointerUp", &PointerEvents::pointerUp)
      .validate([](const PointerEvents& p, const Problems& report) {
        // Each list is checked under its own field name, so a problem points at the right list and
        // index.
        reportBindings(p.onDown, "onDown", report);
        reportBindings(p.onUp, "onUp", report);
      });
}

}  // namespace engine
