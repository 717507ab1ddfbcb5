// A scripted player for the five streets: plays a level through the touch screen and the walk buttons
// as a new player would, in one of three styles, and reports how far it got and how long it lived.
//
//   Bodies: walks right; when an enemy comes near, stands and touches its body, again and again.
//   Heads:  the same, touching heads.
//   Tanks:  touches a gas tank when one stands out of its own blast with a crowd around it; bodies
//           otherwise.
//   Unaided: walks right and never shoots (the crowd it gathers is a street's busiest moment).
//
// Every style takes the rifle (the second weapon) at the start, reloads when the magazine is empty and
// changes weapon when the one in hand is dry; the release-fired weapons and the launcher are passed over.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/app.h"
#include "engine/core/math.h"

namespace engine {
class World;
class InputState;
class SceneObject;
class Component;
}  // namespace engine
namespace game {
class PlayerHealth;
class ButtonHandler;
class PlayerControll;
}  // namespace game

namespace levels {

enum class Style { Bodies, Heads, Tanks, Unaided };
const char* styleName(Style style);

/// What a level offers against its missions, counted on the loaded scene before the first frame.
struct LevelCounts {
  int placed = 0;       ///< enemies standing under "Game"
  int headless = 0;     ///< of those, enemies without a collider tagged "Head"
  int waves = 0;        ///< wave triggers
  int waveEnemies = 0;  ///< enemies the waves will bring in, all slots summed
  int gasTanks = 0;
  int gifts = 0;
  float helicopterX = 0;  ///< 0 when the level has none
};

struct RunResult {
  float distance = 0;  ///< the furthest x the player reached, as the HUD counts it (x + 1.11)
  double seconds = 0;  ///< game time until the run ended (or the time limit)
  int kills = 0;
  int headshots = 0;
  int wavesArmed = 0;
  int tanksBlown = 0;
  float health = 0;  ///< the player's health at the end
  bool died = false;
  bool cleared = false;
};

class LevelPlayer {
 public:
  /// Loads `scene` (build index `index`) in a fresh app with its own data folder.
  LevelPlayer(const std::string& scene, int index, std::uint64_t seed = 1);
  ~LevelPlayer();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  LevelCounts counts() const;

  /// Plays until the run ends or `limit` seconds of game time pass. A `health` above 0 replaces the
  /// player's health before the first frame (a fixture for walking the whole street). `onFrame`, when
  /// given, is called after every frame.
  RunResult play(Style style, double limit, float health = 0,
                 const std::function<void(LevelPlayer&)>& onFrame = {});
  /// Enemies awake and alive now.
  int awakeEnemies() const;

  /// Runs frames until the end of the run has been saved (the game stands still) or `seconds` pass.
  void finishRun(double seconds = 8);
  /// One frame with no input.
  void idleFrame();
  /// A touch that goes down at a screen point (pixels, top left) for a frame and lifts there.
  void tap(engine::Vec2 at);
  /// The save file's mission status slot `slot` of this level, read back from disk.
  bool savedMission(int slot) const;
  engine::World& world() { return *world_; }
  std::string where() const;

 private:
  void frame();
  float playerX() const;
  std::optional<engine::Vec2> screenPoint(const engine::Vec3& p) const;
  std::optional<engine::Vec2> pickTarget(Style style);
  std::optional<engine::Vec2> tankTarget();
  int magazine() const;
  int reserve() const;
  void changeWeapon();

  std::filesystem::path data_;
  std::unique_ptr<engine::App> app_;
  engine::World* world_ = nullptr;
  engine::InputState* input_ = nullptr;
  game::PlayerHealth* health_ = nullptr;
  game::ButtonHandler* buttons_ = nullptr;
  game::PlayerControll* player_ = nullptr;
  int index_ = 0;
  std::function<void(LevelPlayer&)> onFrame_;
  std::string error_;
};

}  // namespace levels
