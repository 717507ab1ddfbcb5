// The steps that play the player's hands: the pointer, the fingers of the touch list and keys, and
// what goes in before each frame that a step waits for.
#include "app/script/steps.h"

#include <algorithm>
#include <cctype>

#include "app/script/paths.h"
#include "app/script/step_limits.h"
#include "engine/core/scene_object.h"

namespace app::script {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// What goes in right before a frame that a step waits for.
void StepPlayer::feedFrameInput() {
  // Keys that went down in the last frame go up in this one; a press of a key that is going up
  // waits a frame, so that every press is seen.
  std::vector<std::string> released;
  released.swap(keysDown_);
  for (const std::string& k : released) host::feedKey(app_, k, false);
  std::deque<std::string> later;
  for (const std::string& k : keyQueue_) {
    bool busy =
        std::count(released.begin(), released.end(), k) || std::count(keysDown_.begin(), keysDown_.end(), k);
    if (busy) {
      later.push_back(k);
      continue;
    }
    host::feedKey(app_, k, true);
    keysDown_.push_back(k);
  }
  keyQueue_.swap(later);
  // A pointer held "over" an object follows it.
  if (pointerOver_ && fingerHeld_[0]) {
    if (engine::SceneObject* o = pointerOver_->get()) {
      std::string why;
      if (auto at = host::screenPointOf(app_, *o, &why)) {
        host::feedPointer(app_, Phase::Move, *at);
        fingerAt_[0] = *at;
      }
    }
  }
}

Phase StepPlayer::phaseOf(const std::string& name) const {
  if (name == "down") return Phase::Down;
  if (name == "up") return Phase::Up;
  if (name == "move") return Phase::Move;
  malformed("a pointer or touch goes \"down\", \"move\" or \"up\", not \"" + name + "\"");
}

// The point a pointer or touch step names. One that no player could touch (outside the screen, or
// an object behind the camera) makes the step fail: `touchable` is then false, and the step counted
// and printed as failed.
std::optional<engine::Vec2> StepPlayer::pointFor(const Value& s, bool required, bool* touchable) {
  *touchable = true;
  const std::string stepName = s.contains("pointer") ? "pointer" : "touch";
  auto outside = [&](engine::Vec2 p) {
    return !(p.x >= 0 && p.x < float(app_.screenWidth()) && p.y >= 0 && p.y < float(app_.screenHeight()));
  };
  auto screen = [&] {
    return std::to_string(app_.screenWidth()) + "x" + std::to_string(app_.screenHeight());
  };
  if (s.contains("at") && s.contains("over")) malformed("a point is \"at\" or \"over\", not both");
  if (s.contains("at")) {
    const Value& at = s["at"];
    if (!at.is_array() || at.size() != 2 || !inRange(at[0], kMaxCoordinate) ||
        !inRange(at[1], kMaxCoordinate))
      malformed("\"at\" is a screen point [x, y] in pixels");
    engine::Vec2 p{at[0].get<float>(), at[1].get<float>()};
    if (outside(p)) {
      *touchable = false;
      failure(stepName, Paths::show(at) + " is outside the " + screen() + " screen", s);
    }
    return p;
  }
  if (s.contains("over")) {
    std::string path = text(s, "over");
    engine::SceneObject& o = objectAt(path);
    std::string why;
    bool behind = false;
    auto p = host::screenPointOf(app_, o, &why, &behind);
    if (behind) {
      *touchable = false;
      engine::Vec3 w = o.transform().position();
      failure(stepName,
              "\"" + path + "\" (at " + Paths::show(Value::array({w.x, w.y, w.z})) +
                  ") is behind the main camera",
              s);
      return std::nullopt;
    }
    if (!p) malformed("cannot find \"" + path + "\" on the screen: " + why);
    if (outside(*p)) {
      *touchable = false;
      failure(stepName,
              "\"" + path + "\" is at " + Paths::show(Value::array({p->x, p->y})) + ", outside the " +
                  screen() + " screen",
              s);
    }
    return p;
  }
  if (required) malformed("a pointer or touch goes down or moves \"at\" a point or \"over\" an object");
  return std::nullopt;
}

void StepPlayer::pointer(const Value& s) {
  Phase phase = phaseOf(text(s, "pointer"));
  bool touchable = true;
  auto at = pointFor(s, phase != Phase::Up, &touchable);
  // A press or move no player could make does nothing; a release still lets go where the pointer is.
  if (!touchable && phase != Phase::Up) return;
  engine::Vec2 where = touchable ? at.value_or(fingerAt_[0]) : fingerAt_[0];
  if (phase == Phase::Up) {
    fingerHeld_[0] = false;
    pointerOver_.reset();
  } else {
    if (phase == Phase::Down) fingerHeld_[0] = true;
    if (s.contains("over"))
      pointerOver_ = engine::Ref<engine::SceneObject>(&objectAt(s["over"].get<std::string>()));
    else
      pointerOver_.reset();
  }
  fingerAt_[0] = where;
  host::feedPointer(app_, phase, where);
}

void StepPlayer::touch(const Value& s) {
  Phase phase = phaseOf(text(s, "touch"));
  int finger = 0;
  if (s.contains("finger")) {
    if (!s["finger"].is_number_integer() || s["finger"].get<int>() < 0 || s["finger"].get<int>() > 9)
      malformed("\"finger\" is 0 to 9");
    finger = s["finger"].get<int>();
  }
  bool touchable = true;
  auto at = pointFor(s, phase != Phase::Up, &touchable);
  if (!touchable && phase != Phase::Up) return;
  engine::Vec2 where = touchable ? at.value_or(fingerAt_[finger]) : fingerAt_[finger];
  fingerAt_[finger] = where;
  fingerHeld_[finger] = phase != Phase::Up;
  if (finger == 0) pointerOver_.reset();  // a touch of finger 0 takes the primary pointer over
  host::feedTouch(app_, finger, phase, where);
}

void StepPlayer::key(const Value& s) {
  keyQueue_.push_back(lower(text(s, "key")));
}

// A key held over frames (a recorded session): down or up now, in the frame that comes next.
void StepPlayer::keyDown(const Value& s) {
  host::feedKey(app_, lower(text(s, "keyDown")), true);
}

void StepPlayer::keyUp(const Value& s) {
  host::feedKey(app_, lower(text(s, "keyUp")), false);
}

}  // namespace app::script
