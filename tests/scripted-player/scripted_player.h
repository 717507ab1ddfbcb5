// The scripted player of the tests, the balance table and the benchmarks: plays a street through the
// touch screen and the controls, in one of five profiles, and reports how far it got and how it went.
//
//   Bodies:  walks right; when an enemy comes near, stands and touches its body, again and again.
//   Heads:   the same, touching heads (the perfect head-tapper).
//   Tanks:   touches a gas tank when one stands out of its own blast with a crowd around it; bodies
//            otherwise.
//   Unaided: walks right and never shoots (the crowd it gathers is a street's busiest moment).
//   Person:  a player with human limits (person.cpp): notices an enemy that comes into view only after
//            350 to 600 ms, touches with a finger's scatter, lets about 250 ms pass between touches,
//            aims at the head or the body by chance, and works the on-screen buttons with the same
//            finger (walk, reload, weapon) as a phone's player does.
//
// The first four see every enemy at once, touch exactly and call the controls' operations directly;
// they take the rifle (the second weapon) at the start, reload when the magazine is empty and change
// weapon when the one in hand is dry, passing over the release-fired weapons and the launcher. Each
// run reads the level's guidance pictures first, when it has them.
//
// A run is the same every time for the same level, seed and profile: the seed drives the game's own
// random numbers and the person's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/app.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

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

namespace scripted {

enum class Profile { Bodies, Heads, Tanks, Unaided, Person };
const char* profileName(Profile profile);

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
  float distance = 0;       ///< the furthest x the player reached, as the HUD counts it (x + 1.11)
  double seconds = 0;       ///< game time until the run ended (or the time limit)
  double firstDamage = -1;  ///< game time from the start to the first bite or blast that hurt; -1: none
  int kills = 0;
  int headshots = 0;
  int wavesArmed = 0;
  int tanksBlown = 0;
  int touches = 0;   ///< presses on the world (not on a button)
  float health = 0;  ///< the player's health at the end
  bool died = false;
  bool cleared = false;
};

class LevelPlayer {
 public:
  /// Loads `scene` (build index `index`) in a fresh app with its own data folder, on a screen of
  /// `screen` pixels.
  LevelPlayer(const std::string& scene, int index, std::uint64_t seed = 1, engine::Vec2 screen = {1280, 720});
  ~LevelPlayer();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  LevelCounts counts() const;

  /// Taps through the guidance pictures that open a level, if it has them: three touches. True when
  /// the player can move afterwards.
  bool readGuidance();
  /// Plays until the run ends or `limit` seconds of game time pass. A `health` above 0 replaces the
  /// player's health before the first frame (a fixture for walking the whole street). `onFrame`, when
  /// given, is called after every frame.
  RunResult play(Profile profile, double limit, float health = 0,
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
  game::PlayerHealth& health() { return *health_; }
  std::string where() const;

 private:
  friend class Person;
  void frame();
  float playerX() const;
  std::optional<engine::Vec2> screenPoint(const engine::Vec3& p) const;
  std::optional<engine::Vec2> pickTarget(Profile profile);
  std::optional<engine::Vec2> tankTarget();
  int magazine() const;
  int reserve() const;
  void changeWeapon();
  void playPerfectly(Profile profile, double limit);

  std::filesystem::path data_;
  std::unique_ptr<engine::App> app_;
  engine::World* world_ = nullptr;
  engine::InputState* input_ = nullptr;
  game::PlayerHealth* health_ = nullptr;
  engine::Ref<game::PlayerHealth> watched_;  // the same, as a handle that knows when it is gone
  game::ButtonHandler* buttons_ = nullptr;
  game::PlayerControll* player_ = nullptr;
  int index_ = 0;
  std::uint64_t seed_ = 1;
  engine::Vec2 screen_{1280, 720};
  std::function<void(LevelPlayer&)> onFrame_;
  double start_ = 0, firstDamage_ = -1;
  float lastHealth_ = 0;
  int touches_ = 0;
  std::string error_;
};

}  // namespace scripted
