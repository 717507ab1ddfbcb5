/*
 * Builds a world that interface tests can drive by hand: widgets hang below one canvas, bindings
 * name operations of Handler, and tap feeds the input and steps the world so that the presses
 * reach those bindings. Handler logs each call as text, so a test can compare both the order and
 * the arguments.
 */
#pragma once
// A headless app with input and interface systems, a full-screen canvas and helpers to place widgets.
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"

namespace engine::test {

// What the bindings in these tests call.
class Handler : public Component {
  SHAMBLE_COMPONENT(Handler)
 public:
  std::vector<std::string> calls;
  void Press() { calls.push_back("Press"); }
  void Load(std::string scene) { calls.push_back("Load " + scene); }
  void SetOn(bool on) { calls.push_back(on ? "SetOn true" : "SetOn false"); }
  void Pick(Ref<SceneObject> o) { calls.push_back("Pick " + (o ? o->name() : std::string("none"))); }
};
inline void Handler::reflect(TypeBuilder<Handler>& t) {
  t.op("Press", &Handler::Press)
      .op("Load", &Handler::Load)
      .op("SetOn", &Handler::SetOn)
      .op("Pick", &Handler::Pick);
}

struct UiFixture {
  // Members initialise in declaration order, and the references below are taken from app and
  // world, so app has to stay first.
  App app{AppConfig{}};
  World& world = app.world();
  InputState& input = installInput(world).state();
  UiSystem& ui = installUi(world);
  Canvas* canvas = nullptr;
  Handler* handler = nullptr;

  UiFixture() {
    canvas = world.createObject("Canvas")->addComponent<Canvas>();
    handler = world.createObject("Handler")->addComponent<Handler>();
  }

  template <class W>
  W* widget(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = world.createObject(name, parent ? &parent->transform() : &canvas->transform());
    W* w = o->addComponent<W>();
    // Both anchors on the parent's top-left corner make the position the widget's centre, measured
    // from that corner in reference pixels.
    w->anchorMin = w->anchorMax = {0, 0};
    w->anchoredPosition = centre;
    w->size = size;
    return w;
  }
  static Binding bind(Object* target, std::string call) {
    Binding b;
    b.target = target->id();
    b.call = std::move(call);
    return b;
  }
  static Binding bind(Object* target, std::string call, Value arg) {
    Binding b = bind(target, std::move(call));
    b.arg = std::move(arg);
    b.hasArg = true;
    return b;
  }
  void tap(Vec2 at) {
    // Press and release each get a step of their own, so the interface sees them in two separate
    // frames.
    input.pointerDown(at);
    world.step(1.0 / 60);
    input.pointerUp(at);
    world.step(1.0 / 60);
  }
};

}  // namespace engine::test
