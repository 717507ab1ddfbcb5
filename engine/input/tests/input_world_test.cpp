/*
 * Checks input through a running world: events are put into the InputSystem's state, the world is
 * stepped, and a component logs what the static Input calls return in its update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Writes down what the game sees of the input in each update.
class InputWatcher : public Component {
  SHAMBLE_COMPONENT(InputWatcher)
 public:
  std::vector<std::string> seen;

 protected:
  // Writes one entry per update: touch count, phase of the first touch, then the edges seen, as in
  // "1 Began down back".
  void update() override {
    std::string s = std::to_string(Input::touchCount());
    if (Input::touchCount() > 0) s += std::string(" ") + touchPhaseName(Input::getTouch(0).phase);
    if (Input::getMouseButtonDown(0)) s += " down";
    if (Input::getMouseButtonUp(0)) s += " up";
    if (Input::getKeyDown("escape")) s += " back";
    seen.push_back(s);
  }
};
void InputWatcher::reflect(TypeBuilder<InputWatcher>&) {}

TEST(InputWorld, TheFrameSeesWhatWasFedBeforeItAndAgesItAfter) {
  App app{AppConfig{}};
  InputSystem& input = installInput(app.world());
  // Installing twice gives back the same system.
  EXPECT_EQ(&installInput(app.world()), &input);
  auto* w = app.world().createObject("W")->addComponent<InputWatcher>();

  input.state().pointerDown({10, 10});
  input.state().keyDown("Escape");
  app.world().step(1.0 / 60);
  app.world().step(1.0 / 60);
  input.state().pointerUp();
  app.world().step(1.0 / 60);
  app.world().step(1.0 / 60);
  // Two steps follow each feed: the first sees the edge, the second shows it has aged, to
  // Stationary after the press and to no touches after the release.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"1 Began down back", "1 Stationary", "1 Ended up", "0"}));
}

TEST(InputWorld, WithoutAnInputSystemNothingIsPressed) {
  App app{AppConfig{}};
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getKeyDown("r"));
}

}  // namespace
}  // namespace engine
