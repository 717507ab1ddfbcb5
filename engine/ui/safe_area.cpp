/*
 * Shrinks a parent rectangle to the part inside the screen's safe area, edge by edge, and returns
 * it unchanged without an app or while the component is inactive.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace engine {

ui::ScreenRect SafeArea::inset(const ui::ScreenRect& parent) const {
  App* app = object().world() ? object().world()->app() : nullptr;
  if (!app || !isActiveAndEnabled()) return parent;
  const ScreenInsets& in = app->safeAreaInsets();
  const float w = float(app->screenWidth()), h = float(app->screenHeight());
  float x0 = parent.x, y0 = parent.y, x1 = parent.x + parent.w, y1 = parent.y + parent.h;
  // Edges only move inward: with a left inset of 40, a parent starting at 0 moves to 40 and one
  // starting at 100 stays.
  if (left) x0 = std::max(x0, in.left);
  if (top) y0 = std::max(y0, in.top);
  if (right) x1 = std::min(x1, w - in.right);
  if (bottom) y1 = std::min(y1, h - in.bottom);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void SafeArea::reflect(TypeBuilder<SafeArea>& t) {
  t.field("left", &SafeArea::left)
      .field("top", &SafeArea::top)
      .field("right", &SafeArea::right)
      .field("bottom", &SafeArea::bottom);
}

}  // namespace engine
