/*
 * Reports whether the widget on the same object is held, by asking the world's UiSystem each time
 * instead of keeping state here, and describes the component's fields and checks for content.
 */
#include "engine/ui/pressed_look.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool PressedLook::pressed() const {
  World* world = object().world();
  const UiSystem* ui = world ? world->system<UiSystem>() : nullptr;
  const Graphic* widget = object().getComponent<Graphic>();
  return ui && widget && ui->isPressed(*widget);
}

void PressedLook::reflect(TypeBuilder<PressedLook>& t) {
  t.field("pressedSprite", &PressedLook::pressedSprite)
      .field("pressedColor", &PressedLook::pressedColor)
      .field("pressedScale", &PressedLook::pressedScale)
      .property("pressed", [](const PressedLook& p) { return p.pressed(); })
      .validate([](const PressedLook& p, const Problems& report) {
        // Written as a negated range so that NaN, which fails both comparisons, is reported too.
        if (!(p.pressedScale > 0 && p.pressedScale <= 4)) report("pressedScale", "must lie in (0, 4]");
        if (!p.object().getComponent<Graphic>()) report("", "needs an Image or RawImage on its object");
      });
}

}  // namespace engine
