#pragma once
// What the player does with the screen and the keys, frame by frame: touches, the primary pointer
// (left mouse button and first touch together) and keys.
//
// Hosts feed it between frames: scenario steps in headless runs, SDL events in the desktop player
// (which should switch off SDL's own mouse events made from touches, so that one finger counts once).
// The game reads it during a frame. The frame's end (endFrame) ages the phases: a touch that began
// is resting in the next frame, one that ended is gone, keys that went down are only held.
//
// Positions are screen pixels of the game picture, origin at the top-left corner, y down.
// Each finger changes phase at most once per frame: a touch that begins and ends before a frame has
// seen it still shows as began in one frame and ended in the next, and likewise for keys.
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase : std::uint8_t {
  Began,       ///< touched down in this frame
  Moved,       ///< held and moved in this frame
  Stationary,  ///< held and not moved in this frame
  Ended,       ///< lifted in this frame; gone from the list in the next
  Canceled,    ///< taken away by the system (treated as Ended)
};

const char* touchPhaseName(TouchPhase phase);  ///< "Began", "Moved", ...

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       ///< pixels
  Vec2 deltaPosition;  ///< movement in this frame, pixels
};

class InputState {
 public:
  /// The finger the mouse drives (pointerDown and friends). The primary pointer itself is the first
  /// held touch of the list, whichever finger that is.
  static constexpr int kPrimaryFinger = 0;
  /// The back key of a phone; hosts map Escape (and a phone's back button) to it.
  static constexpr const char* kBackKey = "escape";

  // ---- feeding (hosts, between frames) ----
  /// The primary pointer goes down at `at`: the left mouse button and finger 0 together.
  void pointerDown(Vec2 at);
  /// Moves the primary pointer: finger 0 if it is held, otherwise only the mouse position.
  void pointerMove(Vec2 at);
  /// The primary pointer goes up where it is.
  void pointerUp();
  void pointerUp(Vec2 at);
  /// One finger: Began, Moved or Ended (Canceled counts as Ended; Stationary is ignored). Finger 0 is
  /// also the primary pointer. Moves and ends of fingers that are not down are ignored.
  void touch(int finger, TouchPhase phase, Vec2 at);
  /// Key names are case-insensitive: letters ("r"), digits, "escape", "space", "return", ...
  void keyDown(std::string_view name);
  void keyUp(std::string_view name);
  /// Ends the frame the game has just seen (the World's frame does this itself when the input lives
  /// in an InputSystem): ended touches leave, the others rest, this frame's key and button edges clear,
  /// and events held back for a second phase change in one frame come due.
  void endFrame();
  /// Everything up: no touches, no keys (a new scene or a lost window focus).
  void clear();

  // ---- reading (the game, during a frame) ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touches in the order their fingers went down; `index` in [0, touchCount()).
  const Touch& getTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  /// Button 0 is the primary pointer: the first touch of the list that is still down (the left
  /// mouse button drives finger 0). It is held while any finger is down, whichever that is: when the
  /// first finger lifts while another rests, the other is the primary pointer, held, in that frame.
  /// It goes down when a finger touches with none down before, and up when the last one lifts.
  /// Held means down in this frame (not in the frame it goes up, which getMouseButtonUp reports).
  /// Other buttons are never held.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  /// Where the primary pointer is (or was last), pixels.
  Vec2 mousePosition() const;
  /// The finger that is the primary pointer in this frame (the one lifted, in the frame it goes up);
  /// -1 when no finger is down.
  int primaryFinger() const;
  bool getKey(std::string_view name) const;
  bool getKeyDown(std::string_view name) const;
  bool getKeyUp(std::string_view name) const;

 private:
  struct Event {
    enum Kind : std::uint8_t { Touch, KeyDown, KeyUp } kind;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 at;
    std::string key;
  };
  // Applies an event to the frame being prepared; false when it must wait for the next frame.
  bool apply(const Event& e);
  bool applyTouch(int finger, TouchPhase phase, Vec2 at);
  bool applyKey(const std::string& key, bool down);
  void feed(Event e);
  Touch* find(int finger);
  const Touch* primaryTouch() const;

  std::vector<Touch> touches_;
  std::set<std::string> held_, wentDown_, wentUp_;
  Vec2 mousePosition_;
  std::deque<Event> waiting_;
};

}  // namespace engine
