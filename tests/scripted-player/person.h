// The person profile: a player with a person's limits, playing with one finger as a phone's player
// plays with two thumbs (never walking and shooting at once, which the game does not allow anyway).
//
//   Seeing:   an enemy counts only once it has been in view (its body on the screen) for a reaction time
//             drawn for it between 350 and 600 ms; an empty magazine is noticed as late.
//   Touching: every touch lands off the point it aims at by a normal scatter of 2 mm on each axis at a
//             6-inch phone's scale (the spread of about 4 mm of a fingertip; 9.6 pixels a millimetre at
//             720 pixels high), on an enemy and on a button alike, so a head is often missed and the
//             street or a house behind it touched instead.
//   Rhythm:   about 250 ms between the end of one touch and the next; an automatic weapon is held down
//             0.35 to 0.8 s, other weapons tapped.
//   Aim:      the nearest enemy it has noticed, at its head with a chance of 3 in 10, its body otherwise.
//   Buttons:  walks by holding the walk button while nothing it has noticed is in view, reloads with the
//             reload button when the magazine is empty, changes weapon with the weapon button when the
//             one in hand is dry (and once at the start, as a new player tries it), and passes over the
//             launcher, whose blast would reach it.
//   Trouble:  bitten with nothing it can see doing harm, or with its shots doing no harm for a while, it
//             steps away from the enemies near for half a second.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"

namespace engine {
class Component;
class SceneObject;
}

namespace scripted {

class LevelPlayer;

class Person {
 public:
  explicit Person(LevelPlayer& level);
  void play(double limit);

 private:
  enum class Finger { Up, OnWorld, OnWalk, OnButton };

  double now() const;
  /// The enemies it has noticed that are in view now, nearest first; updates what it has seen.
  engine::SceneObject* noticedTarget();
  engine::Vec2 scatter(engine::Vec2 at);
  std::optional<engine::ui::ScreenRect> button(const char* name) const;
  void press(engine::Vec2 at, Finger on);
  void lift();
  void pressButton(const char* name, double hold);
  void walk(float direction);
  bool bittenHelplessly();

  LevelPlayer& level_;
  std::mt19937_64 random_;
  std::unordered_map<std::uint64_t, double> noticeAt_;
  std::vector<std::pair<engine::SceneObject*, engine::Component*>> near_;  // this frame's enemies near
  Finger finger_ = Finger::Up;
  double liftAt_ = 0;      // game time the finger leaves the screen
  double nextTouch_ = 0;   // game time the next touch may come
  double emptySeen_ = -1;  // game time it will notice the empty magazine
  float walking_ = 0;      // the walk button held: -1 or 1; 0 none
  double stepAwayUntil_ = 0;
  bool steppingAway_ = false;
  float lastHealth_ = 0;
  double lastBite_ = -1e9, lastHarm_ = 0;
  float harmSeen_ = 0;
};

}  // namespace scripted
