/*
 * Gives the widgets beneath a canvas their outermost rectangle and their scale. Both derive from
 * screenSize, which asks the app on each call, so nothing here needs refreshing when the screen
 * changes.
 */
#include "engine/ui/canvas.h"

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

Vec2 Canvas::screenSize() const {
  App* app = object().world() ? object().world()->app() : nullptr;
  if (!app) return {1280, 720};
  return {static_cast<float>(app->screenWidth()), static_cast<float>(app->screenHeight())};
}

float Canvas::scaleFactor() const {
  return ui::canvasScale(screenSize(), referenceResolution, matchWidthOrHeight);
}

ui::ScreenRect Canvas::screenRect() const {
  Vec2 s = screenSize();
  return {0, 0, s.x, s.y};
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .validate([](const Canvas& c, const Problems& report) {
        // Written as a negated test so that NaN, which fails every comparison, is reported too; "x
        // <= 0" would let it through. The range test below does the same.
        if (!(c.referenceResolution.x > 0 && c.referenceResolution.y > 0))
          report("referenceResolution", "must be positive");
        if (!(c.matchWidthOrHeight >= 0 && c.matchWidthOrHeight <= 1))
          report("matchWidthOrHeight", "must lie in [0, 1]");
      });
}

}  // namespace engine
