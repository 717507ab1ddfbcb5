/*
 * Checks that presses and releases of control keys become the right sequence of operations on a
 * scene's button handler. The handler here records its calls by name, and its pause operations
 * also switch the menu and the time scale, so a second Pause press meets a game that is really
 * stopped. The table cases each get a new level and a new ControlKeys, so no held key or recorded
 * call carries over.
 */
#include "app/play/control_keys.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

// Stands in for the game's class of that name: the keys find it through reflection, by name.
class ButtonHandler : public engine::Component {
  // The macro has to declare reflect, which is defined below the class.
  SHAMBLE_COMPONENT(ButtonHandler)
 public:
  engine::Ref<engine::SceneObject> pauseMenu;
  std::vector<std::string> calls;
  void ButtonNegative() { calls.push_back("ButtonNegative"); }
  void ButtonPositive() { calls.push_back("ButtonPositive"); }
  void ButtonNeutral() { calls.push_back("ButtonNeutral"); }
  void ChangeWeaponDown() { calls.push_back("ChangeWeaponDown"); }
  void ChangeWeaponUp() { calls.push_back("ChangeWeaponUp"); }
  void UpdateWeaponID() { calls.push_back("UpdateWeaponID"); }
  void PauseGame() {
    calls.push_back("PauseGame");
    // Needs pauseMenu to be set, which Level does before a key is sent.
    pauseMenu->setActive(true);
    world().time().timeScale = 0;
  }
  void PlayGame() {
    calls.push_back("PlayGame");
    pauseMenu->setActive(false);
    world().time().timeScale = 1;
  }
};

void ButtonHandler::reflect(engine::TypeBuilder<ButtonHandler>& t) {
  t.field("pauseMenu", &ButtonHandler::pauseMenu)
      .op("ButtonNegative", &ButtonHandler::ButtonNegative)
      .op("ButtonPositive", &ButtonHandler::ButtonPositive)
      .op("ButtonNeutral", &ButtonHandler::ButtonNeutral)
      .op("ChangeWeaponDown", &ButtonHandler::ChangeWeaponDown)
      .op("ChangeWeaponUp", &ButtonHandler::ChangeWeaponUp)
      .op("UpdateWeaponID", &ButtonHandler::UpdateWeaponID)
      .op("PauseGame", &ButtonHandler::PauseGame)
      .op("PlayGame", &ButtonHandler::PlayGame);
}

namespace app {
namespace {

struct Level {
  engine::App app{engine::AppConfig{}};
  ButtonHandler* handler;
  engine::SceneObject* menu;
  Level() {
    // The static runs the registration once per process, though a Level is built for each case; it
    // must come before the component is added.
    static bool registered = (engine::registerType<ButtonHandler>(), true);
    (void)registered;
    menu = app.world().createObject("PauseMenu");
    menu->setActive(false);
    handler = app.world().createObject("Buttons")->addComponent<ButtonHandler>();
    handler->pauseMenu = menu;
  }
};

struct Press {
  bool down;
  ControlKey key;
};

TEST(ControlKeys, KeysCallTheButtonOperations) {
  const ControlKey L = ControlKey::WalkLeft, R = ControlKey::WalkRight, W = ControlKey::ChangeWeapon;
  struct Case {
    const char* what;
    std::vector<Press> presses;
    std::vector<std::string> calls;
  };
  // Order matters in these lists. With left held, pressing right takes over, and letting go of
  // right returns to left, hence Negative, Positive, Negative, Neutral. A second key for the same
  // direction adds no call, and the walk ends when both are up.
  const Case cases[] = {
      {"walk left and stop", {{true, L}, {false, L}}, {"ButtonNegative", "ButtonNeutral"}},
      {"walk right and stop", {{true, R}, {false, R}}, {"ButtonPositive", "ButtonNeutral"}},
      {"right while left is held, then let go of right",
       {{true, L}, {true, R}, {false, R}, {false, L}},
       {"ButtonNegative", "ButtonPositive", "ButtonNegative", "ButtonNeutral"}},
      {"two keys for one direction",
       {{true, L}, {true, L}, {false, L}, {false, L}},
       {"ButtonNegative", "ButtonNeutral"}},
      {"a release without a press", {{false, R}}, {}},
      {"change weapon", {{true, W}, {false, W}}, {"ChangeWeaponDown", "UpdateWeaponID", "ChangeWeaponUp"}},
  };
  for (const Case& c : cases) {
    Level level;
    ControlKeys keys;
    for (const Press& p : c.presses)
      p.down ? keys.press(level.app.world(), p.key) : keys.release(level.app.world(), p.key);
    EXPECT_EQ(level.handler->calls, c.calls) << c.what;
    EXPECT_EQ(keys.problem(), "") << c.what;
  }
}

TEST(ControlKeys, SpaceTogglesThePauseMenuButNeverEndsTheGameOverPause) {
  Level level;
  ControlKeys keys;
  keys.press(level.app.world(), ControlKey::Pause);
  EXPECT_TRUE(level.menu->activeSelf());
  keys.press(level.app.world(), ControlKey::Pause);
  EXPECT_FALSE(level.menu->activeSelf());
  EXPECT_EQ(level.handler->calls, (std::vector<std::string>{"PauseGame", "PlayGame"}));

  level.handler->calls.clear();
  // The time scale is 0 while the menu is hidden, so this stop did not come from PauseGame and the
  // key must leave it alone.
  level.app.world().time().timeScale = 0;  // stopped by the game itself
  keys.press(level.app.world(), ControlKey::Pause);
  EXPECT_TRUE(level.handler->calls.empty());
}

// With no handler in the world there is nothing to call, and that must not count as a problem.
TEST(ControlKeys, ASceneWithoutButtonsIgnoresTheKeys) {
  engine::App app{engine::AppConfig{}};
  ControlKeys keys;
  keys.press(app.world(), ControlKey::WalkLeft);
  keys.press(app.world(), ControlKey::Pause);
  EXPECT_EQ(keys.problem(), "");
}

}  // namespace
}  // namespace app
