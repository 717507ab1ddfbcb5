/*
 * Translates SDL events into game input. The loop calls beginEvents once and then handle for each
 * polled event; handle feeds keys, pointer and touches to the host functions and presses controls
 * on controls_, while requests meant for the window or the sound come back as a HostAction. The
 * held state kept between events pairs releases with earlier presses, and releaseAll uses it to
 * let go when focus is lost or the player leaves.
 */
#include "app/play/sdl_input.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "app/host/bridge.h"

namespace app {
namespace {

using host::Phase;

// The game's names of keys: letters and digits as themselves, and a few named keys.
std::optional<std::string> gameKeyName(SDL_Keycode code) {
  // SDL's codes for these keys equal their ASCII characters, so the cast gives the name; Shift
  // does not change the code, and A stays "a".
  if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9))
    return std::string(1, char(code));
  switch (code) {
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
      return "return";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    default:
      return std::nullopt;
  }
}

// Two keys may share a control, so held state is kept by key code and not by control.
std::optional<ControlKey> controlOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_a:
    case SDLK_LEFT:
      return ControlKey::WalkLeft;
    case SDLK_d:
    case SDLK_RIGHT:
      return ControlKey::WalkRight;
    case SDLK_q:
      return ControlKey::ChangeWeapon;
    case SDLK_SPACE:
      return ControlKey::Pause;
    default:
      return std::nullopt;
  }
}

}  // namespace

// From window units to drawable pixels, then relative to the picture's corner. With a window 1280
// wide, a drawable 2560 wide and picture.x 320, x = 400 gives 400 * 2 - 320 = 480. Points on the
// bars are not clamped and may come out negative. A window of zero size scales by 1, avoiding a
// division by zero.
engine::Vec2 PictureMapping::toPicture(engine::Vec2 window) const {
  float sx = windowWidth > 0 ? drawableWidth / windowWidth : 1,
        sy = windowHeight > 0 ? drawableHeight / windowHeight : 1;
  return {window.x * sx - picture.x, window.y * sy - picture.y};
}

SdlInput::SdlInput() {
  // One finger must count once: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// A wheel notch has no release event of its own, so its press lasts over one frame and ends here,
// before the next events are read.
void SdlInput::beginEvents(engine::App& app) {
  if (wheelPressed_) {
    controls_.release(app.world(), ControlKey::ChangeWeapon);
    wheelPressed_ = false;
  }
}

// Gives -1 for a finger whose down was not seen, or was forgotten by releaseAll. If fingers 0 and
// 1 are down and 0 lifts, the next new finger becomes 0 again while 1 keeps its number.
int SdlInput::fingerIndex(std::int64_t sdlFinger, bool allocate) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest free number, so that the first finger down is finger 0, the primary pointer.
  auto used = [&](int k) {
    for (auto& [id, index] : fingers_)
      if (index == k) return true;
    return false;
  };
  int n = 0;
  while (used(n)) ++n;
  fingers_[sdlFinger] = n;
  return n;
}

void SdlInput::key(engine::App& app, const SDL_Event& event, bool down) {
  SDL_Keycode code = event.key.keysym.sym;
  if (event.key.repeat) return;
  if (auto name = gameKeyName(code)) host::feedKey(app, *name, down);
  if (auto control = controlOf(code)) {
    // A key let go that we never saw go down (focus came back with it held) is ignored.
    if (down) {
      controlHeld_[code] = true;
      controls_.press(app.world(), *control);
    } else if (controlHeld_[code]) {
      controlHeld_[code] = false;
      controls_.release(app.world(), *control);
    }
  }
}

HostAction SdlInput::handle(engine::App& app, const SDL_Event& e, const PictureMapping& mapping) {
  switch (e.type) {
    case SDL_QUIT:
      return HostAction::Quit;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) return HostAction::ToggleFullscreen;
      if (e.key.keysym.sym == SDLK_c && (e.key.keysym.mod & KMOD_CTRL)) return HostAction::Quit;
      if (e.key.keysym.sym == SDLK_m && !e.key.repeat) return HostAction::ToggleMute;
      // Repeats are let through here, unlike for mute, so holding the key keeps changing the
      // volume.
      if (e.key.keysym.sym == SDLK_MINUS || e.key.keysym.sym == SDLK_KP_MINUS) return HostAction::VolumeDown;
      if (e.key.keysym.sym == SDLK_EQUALS || e.key.keysym.sym == SDLK_PLUS ||
          e.key.keysym.sym == SDLK_KP_PLUS)
        return HostAction::VolumeUp;
      key(app, e, true);
      break;
    case SDL_KEYUP:
      key(app, e, false);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        lastPointer_ = mapping.toPicture({float(e.button.x), float(e.button.y)});
        host::feedPointer(app, Phase::Down, lastPointer_);
        pointerHeld_ = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // After releaseAll has already sent the Up, the real button release must not send a second
      // one.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && pointerHeld_) {
        lastPointer_ = mapping.toPicture({float(e.button.x), float(e.button.y)});
        host::feedPointer(app, Phase::Up, lastPointer_);
        pointerHeld_ = false;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        lastPointer_ = mapping.toPicture({float(e.motion.x), float(e.motion.y)});
        host::feedPointer(app, Phase::Move, lastPointer_);
      }
      break;
    case SDL_MOUSEWHEEL:
      // Direction is ignored, and further notches before the next beginEvents add nothing: three
      // in one batch make one press.
      if (e.wheel.y != 0 && !wheelPressed_) {
        controls_.press(app.world(), ControlKey::ChangeWeapon);
        wheelPressed_ = true;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      engine::Vec2 at =
          mapping.toPicture({e.tfinger.x * mapping.windowWidth, e.tfinger.y * mapping.windowHeight});
      int finger = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) break;
      Phase phase = e.type == SDL_FINGERDOWN ? Phase::Down : e.type == SDL_FINGERUP ? Phase::Up : Phase::Move;
      host::feedTouch(app, finger, phase, at);
      fingerAt_[finger] = at;
      // Freed only after the Up was fed, since the feed needs the finger's number.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(app);
      break;
    default:
      break;
  }
  return HostAction::None;
}

void SdlInput::pause(engine::App& app) {
  controls_.pause(app.world());
}

// Ups are sent at the last known positions, as no event supplies one here. Clearing the held flags
// and fingers makes a second call harmless.
void SdlInput::releaseAll(engine::App& app) {
  if (pointerHeld_) host::feedPointer(app, Phase::Up, lastPointer_);
  pointerHeld_ = false;
  for (auto& [code, held] : controlHeld_)
    if (held) {
      held = false;
      if (auto control = controlOf(code)) controls_.release(app.world(), *control);
      if (auto name = gameKeyName(code)) host::feedKey(app, *name, false);
    }
  for (auto& [id, finger] : fingers_) host::feedTouch(app, finger, Phase::Up, fingerAt_[finger]);
  fingers_.clear();
}

}  // namespace app
