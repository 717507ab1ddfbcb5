#include "engine/ui/graphic.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// The rectangle an object gives what is below it, and the canvas scale it is drawn at.
struct Frame {
  ui::ScreenRect rect;
  float scale = 1;
  bool onCanvas = false;
};

Frame childFrame(const SceneObject& o);

Frame parentFrame(const SceneObject& o) {
  // A canvas ends the climb, so a widget on the canvas's own object is placed in the whole screen,
  // and a nested canvas starts again from the screen.
  if (const Canvas* c = o.getComponent<Canvas>()) return {c->screenRect(), c->scaleFactor(), true};
  if (!o.parent()) return {};
  return childFrame(*o.parent());
}

// The rectangle an object is placed in: its parent's, less the screen's unsafe edges when it keeps
// clear of them.
Frame placingFrame(const SceneObject& o) {
  Frame f = parentFrame(o);
  if (const SafeArea* safe = o.getComponent<SafeArea>(); safe && f.onCanvas) f.rect = safe->inset(f.rect);
  return f;
}

Frame childFrame(const SceneObject& o) {
  Frame f = placingFrame(o);
  if (!f.onCanvas) return f;
  // A widget's rectangle holds its children; an object without one passes its parent's on.
  if (const Graphic* g = o.getComponent<Graphic>()) f.rect = ui::placeRect(f.rect, g->placement(), f.scale);
  return f;
}
}  // namespace

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  fade_.start(alpha, duration, ignoreTimeScale);
  // A fade that landed inside start has no frames to wait for, so only a running one is handed to
  // the UiSystem.
  if (!fade_.running()) return;
  World* w = object().world();
  if (UiSystem* s = w ? w->system<UiSystem>() : nullptr) s->fading(*this);
}

Canvas* Graphic::canvas() const {
  return object().getComponentInParent<Canvas>();
}

ui::ScreenRect Graphic::screenRect() const {
  Frame f = placingFrame(object());
  return f.onCanvas ? ui::placeRect(f.rect, placement(), f.scale) : ui::ScreenRect{};
}

bool Graphic::isShown() const {
  if (!isActiveAndEnabled() || isBeingDestroyed()) return false;
  const Canvas* c = canvas();
  return c && c->isActiveAndEnabled();
}

void Graphic::reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .field("anchorMin", &Graphic::anchorMin)
      .field("anchorMax", &Graphic::anchorMax)
      .field("anchoredPosition", &Graphic::anchoredPosition)
      .field("size", &Graphic::size)
      .property("alpha", [](const Graphic& g) { return g.alpha(); })
      .property("rect",
                [](const Graphic& g) {
                  const ui::ScreenRect r = g.screenRect();
                  return std::vector<float>{r.x, r.y, r.w, r.h};
                })
      .op("CrossFadeAlpha", &Graphic::opCrossFadeAlpha);
}

}  // namespace engine
