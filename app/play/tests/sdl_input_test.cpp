/*
 * Feeds hand-made SDL events to SdlInput and checks the engine's input state and the host action
 * that comes back. No window is opened: the events are zeroed and then filled in, and a fixed
 * mapping turns window positions into picture pixels. Calls to endFrame separate the frames, which
 * matters because the down and up queries tell of a change in the current frame.
 */
#include "app/play/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/input/input.h"

namespace app {
namespace {

// A window of 1000 x 1000 screen coordinates drawn at twice the pixels, its 16:9 picture 2000 x 1125
// pixels from row 437: the bars are above and below.
PictureMapping tallWindow() {
  PictureMapping m;
  m.windowWidth = 1000, m.windowHeight = 1000, m.drawableWidth = 2000, m.drawableHeight = 2000;
  // The 2000 - 1125 = 875 rows left over are split into 437 above and 438 below.
  m.picture = {0, 437, 2000, 1125};
  return m;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x, e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's window
// coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

struct Fixture {
  engine::App app{engine::AppConfig{}};
  // Must stay below app, since members are built in the order of their declaration and this one
  // uses app's world.
  engine::InputState& state = engine::installInput(app.world()).state();
  SdlInput input;
};

TEST(SdlInput, TheLeftButtonIsThePrimaryPointerInPicturePixels) {
  Fixture f;
  PictureMapping m = tallWindow();
  f.input.handle(f.app, mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500), m);
  // The right button must change nothing: there is still one touch, and the pointer stays where
  // the left button put it. That is 500 * 2 = 1000 across, and 500 * 2 - 437 = 563 down from the
  // picture's top.
  f.input.handle(f.app, mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), m);
  ASSERT_EQ(f.state.touchCount(), 1);
  EXPECT_TRUE(f.state.getMouseButtonDown(0));
  EXPECT_FLOAT_EQ(f.state.mousePosition().x, 1000);
  EXPECT_FLOAT_EQ(f.state.mousePosition().y, 563);
  f.state.endFrame();
  f.input.handle(f.app, mouseButton(SDL_MOUSEBUTTONUP, 100, 500), m);
  EXPECT_TRUE(f.state.getMouseButtonUp(0));
  EXPECT_FLOAT_EQ(f.state.mousePosition().x, 200);
}

TEST(SdlInput, FingersGetTheLowestFreeNumbersSoTheFirstIsThePointer) {
  Fixture f;
  PictureMapping m = tallWindow();
  f.input.handle(f.app, finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f), m);
  // SDL's ids can be any numbers, so 7001 and 9005 become 0 and 1. This finger lands at 0.25 *
  // 2000 = 500 across and 0.5 * 2000 - 437 = 563 down.
  f.input.handle(f.app, finger(SDL_FINGERDOWN, 9005, 0.25f, 0.5f), m);
  ASSERT_EQ(f.state.touchCount(), 2);
  EXPECT_EQ(f.state.getTouch(0).fingerId, 0);
  EXPECT_EQ(f.state.getTouch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(f.state.getTouch(1).position.x, 500);
  EXPECT_FLOAT_EQ(f.state.getTouch(1).position.y, 563);
  EXPECT_TRUE(f.state.getMouseButtonDown(0));
  f.state.endFrame();
  f.input.handle(f.app, finger(SDL_FINGERUP, 7001, 0.5f, 0.5f), m);
  // Frames pass after the release, so that the first touch is over and its number free.
  f.state.endFrame();
  f.state.endFrame();
  // The next finger down takes the free number 0 again, and a finger never seen going down is ignored.
  f.input.handle(f.app, finger(SDL_FINGERDOWN, 4242, 0.1f, 0.5f), m);
  f.input.handle(f.app, finger(SDL_FINGERMOTION, 1111, 0.3f, 0.3f), m);
  ASSERT_EQ(f.state.touchCount(), 2);
  // Looked up by number, so the test does not rest on the order of the touches; 0.1 * 2000 gives
  // the 200.
  bool zeroIsNew = false;
  for (const engine::Touch& t : f.state.touches())
    if (t.fingerId == 0) zeroIsNew = t.phase == engine::TouchPhase::Began && t.position.x == 200;
  EXPECT_TRUE(zeroIsNew);
}

TEST(SdlInput, KeysReachTheGameByName) {
  Fixture f;
  PictureMapping m = tallWindow();
  f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_ESCAPE), m);
  f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_r), m);
  EXPECT_TRUE(f.state.getKeyDown(engine::InputState::kBackKey));
  EXPECT_TRUE(f.state.getKeyDown("r"));
  f.state.endFrame();
  f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_r, true), m);  // a repeat is no new press
  EXPECT_FALSE(f.state.getKeyDown("r"));
  EXPECT_TRUE(f.state.getKey("r"));
}

TEST(SdlInput, HostKeysAndTheCloseButton) {
  Fixture f;
  PictureMapping m = tallWindow();
  EXPECT_EQ(f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_F11), m), HostAction::ToggleFullscreen);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(f.input.handle(f.app, quit, m), HostAction::Quit);
  EXPECT_EQ(f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_a), m), HostAction::None);
  // The player's sound setting.
  EXPECT_EQ(f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_m), m), HostAction::ToggleMute);
  EXPECT_EQ(f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_MINUS), m), HostAction::VolumeDown);
  // On many keyboards plus is the shifted equals key, so equals turns the sound up without Shift.
  EXPECT_EQ(f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_EQUALS), m), HostAction::VolumeUp);
  EXPECT_EQ(f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_KP_PLUS), m), HostAction::VolumeUp);
}

TEST(SdlInput, LosingTheFocusLetsGoOfEverything) {
  Fixture f;
  PictureMapping m = tallWindow();
  f.input.handle(f.app, mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500), m);
  f.input.handle(f.app, key(SDL_KEYDOWN, SDLK_d), m);
  // Ends the frame of the presses, so that the releases below come in a later one.
  f.state.endFrame();
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // A release made while another window has the focus may not reach this one, so without this the
  // button and the key could stay held.
  f.input.handle(f.app, lost, m);
  EXPECT_TRUE(f.state.getMouseButtonUp(0));
  EXPECT_TRUE(f.state.getKeyUp("d"));
}

}  // namespace
}  // namespace app
