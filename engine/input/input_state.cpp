#include "engine/input/input_state.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
std::string keyName(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}
bool isEnd(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

Touch* InputState::find(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void InputState::pointerDown(Vec2 at) {
  touch(kPrimaryFinger, TouchPhase::Began, at);
}
void InputState::pointerUp() {
  touch(kPrimaryFinger, TouchPhase::Ended, mousePosition_);
}
void InputState::pointerUp(Vec2 at) {
  touch(kPrimaryFinger, TouchPhase::Ended, at);
}
void InputState::pointerMove(Vec2 at) {
  Touch* t = find(kPrimaryFinger);
  bool pending = std::any_of(waiting_.begin(), waiting_.end(), [](const Event& e) {
    return e.kind == Event::Touch && e.finger == kPrimaryFinger;
  });
  if ((t && !isEnd(t->phase)) || pending)
    touch(kPrimaryFinger, TouchPhase::Moved, at);
  else
    mousePosition_ = at;  // hovering: no button, no touch
}

void InputState::touch(int finger, TouchPhase phase, Vec2 at) {
  if (phase == TouchPhase::Stationary) return;
  if (phase == TouchPhase::Canceled) phase = TouchPhase::Ended;
  feed(Event{Event::Touch, finger, phase, at, {}});
}
void InputState::keyDown(std::string_view name) {
  feed(Event{Event::KeyDown, 0, TouchPhase::Began, {}, keyName(name)});
}
void InputState::keyUp(std::string_view name) {
  feed(Event{Event::KeyUp, 0, TouchPhase::Began, {}, keyName(name)});
}

void InputState::feed(Event e) {
  // Once something of a finger or key waits, what follows it waits too, so the order is kept.
  bool blocked = std::any_of(waiting_.begin(), waiting_.end(), [&](const Event& w) {
    return e.kind == Event::Touch ? (w.kind == Event::Touch && w.finger == e.finger)
                                  : (w.kind != Event::Touch && w.key == e.key);
  });
  if (blocked || !apply(e)) waiting_.push_back(std::move(e));
}

bool InputState::apply(const Event& e) {
  if (e.kind == Event::Touch) return applyTouch(e.finger, e.phase, e.at);
  return applyKey(e.key, e.kind == Event::KeyDown);
}

bool InputState::applyTouch(int finger, TouchPhase phase, Vec2 at) {
  Touch* t = find(finger);
  switch (phase) {
    case TouchPhase::Began:
      if (t && isEnd(t->phase)) return false;  // lifted in this frame: down again in the next
      if (t) {                                 // already down: a host that lost an up; treat as a move
        t->deltaPosition = t->deltaPosition + (at - t->position);
        t->position = at;
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      } else {
        touches_.push_back(Touch{finger, TouchPhase::Began, at, {}});
      }
      break;
    case TouchPhase::Moved:
      if (!t || isEnd(t->phase)) return true;  // nothing held to move: dropped
      t->deltaPosition = t->deltaPosition + (at - t->position);
      t->position = at;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      break;
    default:  // Ended
      if (!t || isEnd(t->phase)) return true;
      if (t->phase == TouchPhase::Began) return false;  // let one frame see it down first
      t->deltaPosition = t->deltaPosition + (at - t->position);
      t->position = at;
      t->phase = TouchPhase::Ended;
      break;
  }
  if (finger == kPrimaryFinger) mousePosition_ = at;
  return true;
}

bool InputState::applyKey(const std::string& key, bool down) {
  if (down) {
    if (wentUp_.count(key)) return false;
    if (held_.insert(key).second) wentDown_.insert(key);
  } else {
    if (wentDown_.count(key)) return false;
    if (held_.erase(key)) wentUp_.insert(key);
  }
  return true;
}

void InputState::endFrame() {
  mousePosition_ = mousePosition();  // where the primary pointer was, for after its fingers are gone
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return isEnd(t.phase); }),
      touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  wentDown_.clear();
  wentUp_.clear();
  // Held-back events come due in order; one that conflicts again holds back the rest of its finger or key.
  std::deque<Event> waiting;
  waiting.swap(waiting_);
  for (Event& e : waiting) feed(std::move(e));
}

void InputState::clear() {
  touches_.clear();
  held_.clear();
  wentDown_.clear();
  wentUp_.clear();
  waiting_.clear();
}

// The first touch still down; when none is, the first that lifted in this frame (the primary
// pointer's release).
const Touch* InputState::primaryTouch() const {
  for (const Touch& t : touches_)
    if (!isEnd(t.phase)) return &t;
  return touches_.empty() ? nullptr : &touches_.front();
}

int InputState::primaryFinger() const {
  const Touch* t = primaryTouch();
  return t ? t->fingerId : -1;
}

Vec2 InputState::mousePosition() const {
  const Touch* t = primaryTouch();
  return t ? t->position : mousePosition_;
}

bool InputState::getMouseButton(int button) const {
  const Touch* t = button == 0 ? primaryTouch() : nullptr;
  return t && !isEnd(t->phase);  // not held in the frame it goes up
}
bool InputState::getMouseButtonDown(int button) const {
  // Down with no finger down before this frame: every touch of the list began in it.
  if (!getMouseButton(button)) return false;
  return std::all_of(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}
bool InputState::getMouseButtonUp(int button) const {
  // The last finger lifted: the list holds only touches that ended in this frame.
  const Touch* t = button == 0 ? primaryTouch() : nullptr;
  return t && isEnd(t->phase);
}

bool InputState::getKey(std::string_view name) const {
  return held_.count(keyName(name)) != 0;
}
bool InputState::getKeyDown(std::string_view name) const {
  return wentDown_.count(keyName(name)) != 0;
}
bool InputState::getKeyUp(std::string_view name) const {
  return wentUp_.count(keyName(name)) != 0;
}

}  // namespace engine
