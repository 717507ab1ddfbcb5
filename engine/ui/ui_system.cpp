/*
 * Flattens the world's canvases into one ordered list of widgets, read forwards to draw and
 * backwards to hit-test, so the widget drawn on top is also the first one a touch can find. At the
 * start of a frame beginFrame passes touches to press and release, which keep at most one Press
 * per finger in presses_ and note lifted fingers in releasedFingers_. drawList consults presses_
 * to give held widgets their pressed look. afterUpdate advances the fades that were registered
 * through fading.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"

namespace engine {

namespace {
// The nearest enabled handler of type C on the widget's object or above it.
template <class C>
C* handlerFor(const Graphic& g) {
  // A disabled handler does not end the search, so one further up can still answer. This is how a
  // touch on a label inside a button reaches the button.
  for (SceneObject* o = &g.object(); o; o = o->parent())
    for (C* c : o->getComponents<C>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

// Adds an object's graphics before those of its children, which puts children on top. An inactive
// object ends its whole branch, while a graphic that is not shown leaves out only itself.
void collect(const SceneObject& o, const Canvas& canvas, std::vector<Graphic*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isShown()) out.push_back(g);
  for (const auto& child : o.children())
    if (!child->getComponent<Canvas>()) collect(*child, canvas, out);  // a canvas below draws as its own
}
}  // namespace

std::vector<Graphic*> UiSystem::shownWidgets(const World& world) const {
  std::vector<Canvas*> canvases;
  for (Component* c : world.findComponents(typeOf<Canvas>()))
    if (c->isActiveAndEnabled() && !c->isBeingDestroyed()) canvases.push_back(static_cast<Canvas*>(c));
  // The sort must be stable: canvases with equal sortingOrder keep the order in which
  // findComponents returned them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  for (const Canvas* c : canvases) collect(c->object(), *c, out);
  return out;
}

std::vector<UiDrawItem> UiSystem::drawList(const World& world) const {
  std::vector<UiDrawItem> items;
  for (Graphic* g : shownWidgets(world)) {
    UiDrawItem item;
    item.widget = g->id();
    item.rect = g->screenRect();
    item.color = g->drawnColor();
    if (auto* t = dynamic_cast<Text*>(g)) {
      item.kind = UiDrawItem::Kind::Text;
      item.text = t->text;
      const Canvas* canvas = g->canvas();
      // Font size 20 on a canvas with scale factor 2 becomes 40 screen pixels.
      item.fontSize = static_cast<float>(t->fontSize) * (canvas ? canvas->scaleFactor() : 1.0f);
      item.alignment = t->alignment;
    } else if (auto* i = dynamic_cast<Image*>(g)) {
      item.kind = UiDrawItem::Kind::Image;
      item.picture = i->sprite;
    } else if (auto* r = dynamic_cast<RawImage*>(g)) {
      item.kind = UiDrawItem::Kind::RawImage;
      item.picture = r->texture;
    }
    if (const PressedLook* look = g->object().getComponent<PressedLook>();
        look && look->isActiveAndEnabled() && isPressed(*g)) {
      // Only an Image swaps its picture; text and raw images still take the tint and the scale.
      if (look->pressedSprite && item.kind == UiDrawItem::Kind::Image) item.picture = look->pressedSprite;
      item.color = {item.color.r * look->pressedColor.r, item.color.g * look->pressedColor.g,
                    item.color.b * look->pressedColor.b, item.color.a * look->pressedColor.a};
      // Scales about the centre: a width of 120 at 0.9 becomes 108, and x moves right by (120 -
      // 108) / 2 = 6.
      const float w = item.rect.w * look->pressedScale, h = item.rect.h * look->pressedScale;
      item.rect = {item.rect.x + (item.rect.w - w) / 2, item.rect.y + (item.rect.h - h) / 2, w, h};
    }
    items.push_back(std::move(item));
  }
  return items;
}

Graphic* UiSystem::hitTest(const World& world, Vec2 at) const {
  std::vector<Graphic*> shown = shownWidgets(world);
  // A widget with raycastTarget off is passed over, so the touch falls through to what lies below.
  // The test uses screenRect, not the scaled pressed rectangle.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if ((*it)->raycastTarget && (*it)->screenRect().contains(at)) return *it;
  return nullptr;
}

void UiSystem::press(World& world, int finger, Vec2 at) {
  // Drops a press left over from the same finger, without calling its handlers, so that release
  // finds a single entry.
  std::erase_if(presses_, [&](const Press& p) { return p.finger == finger; });
  Graphic* hit = hitTest(world, at);
  if (!hit) return;
  Press p{finger, handlerFor<PointerEvents>(*hit), handlerFor<Button>(*hit), hit};
  // Stored even when no handler was found, since pressedOnWidget and isPressed depend on it, and
  // before pointerDown so the handler already sees the press.
  presses_.push_back(p);
  if (PointerEvents* e = p.events.get()) e->pointerDown();
}

void UiSystem::release(World& world, int finger, Vec2 at) {
  auto it =
      std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == finger; });
  if (it == presses_.end()) return;
  // Copied before the erase, which invalidates the iterator. The entry is gone before handlers
  // run, so they may start or end other presses.
  Press p = *it;
  presses_.erase(it);
  releasedFingers_.push_back(finger);
  if (PointerEvents* e = p.events.get(); e && e->isActiveAndEnabled()) e->pointerUp();
  if (Button* b = p.button.get(); b && b->isActiveAndEnabled()) {
    // Tested after pointerUp, so whatever that handler moved or hid counts. The lift may land on
    // another widget as long as it leads to the same button.
    Graphic* hit = hitTest(world, at);
    if (hit && handlerFor<Button>(*hit) == b) b->click();
  }
}

bool UiSystem::pressedOnWidget(int finger) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == finger; }) ||
         std::find(releasedFingers_.begin(), releasedFingers_.end(), finger) != releasedFingers_.end();
}

bool UiSystem::isPressed(const Graphic& widget) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const Press& p) { return p.widget.get() == &widget; });
}

void UiSystem::beginFrame(World& world) {
  // Cleared before the new touches are read, so a finger lifted in the last frame stays claimed
  // until this point.
  releasedFingers_.clear();
  InputSystem* input = world.system<InputSystem>();
  if (!input) return;
  // A copy: bindings may do anything, and the list is the frame's input, not theirs to change.
  std::vector<Touch> touches = input->state().touches();
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began)
      press(world, t.fingerId, t.position);
    else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      release(world, t.fingerId, t.position);
  }
}

void UiSystem::fading(Graphic& g) {
  // A widget listed twice would have its fade advanced twice in a frame.
  if (std::find(fading_.begin(), fading_.end(), &g) == fading_.end()) fading_.push_back(&g);
}

void UiSystem::afterUpdate(World& world) {
  const Time& time = world.time();
  // The predicate does the work as well as the filtering: it advances each living widget's fade
  // once and drops those whose advance returns true, along with widgets that no longer exist.
  std::erase_if(fading_, [&](const Ref<Graphic>& r) {
    Graphic* g = r.get();
    return !g || !g->fade_.advance(time.deltaTime, time.unscaledDeltaTime);
  });
}

UiSystem& installUi(World& world) {
  if (UiSystem* s = world.system<UiSystem>()) return *s;
  return *world.addSystem(std::make_unique<UiSystem>());
}

void registerUiTypes() {
  registerType<Canvas>();
  registerType<Graphic>();
  registerType<Text>();
  registerType<Image>();
  registerType<RawImage>();
  registerType<Button>();
  registerType<PointerEvents>();
  registerType<PressedLook>();
  registerType<SafeArea>();
}

}  // namespace engine
