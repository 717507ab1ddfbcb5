/*
 * Runs a button's onClick bindings, also on request through the operation "Click", and has each
 * binding checked when the component is validated.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace engine {

void Button::click() {
  invokeBindings(onClick, "Button on '" + name() + "': onClick", object().world());
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick)
      .op("Click", &Button::click)
      .validate(
          [](const Button& b, const Problems& report) { reportBindings(b.onClick, "onClick", report); });
}

}  // namespace engine
