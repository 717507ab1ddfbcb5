#pragma once
// A particle effect (muzzle flash, blood, smoke): the engine keeps when it plays and how it looks;
// the desktop player draws the particles that particlesNow() lays out. Particles are a pure function
// of the time since the effect started, so they are the same in every run and cost nothing headless.
//
// Timing runs on game time (an effect stands still while the game is paused). Playing: emitting
// `rate` particles a second, for `duration` seconds or, looping, until stopped; a non-looping effect
// stops playing once its last particle has lived out. Stopping ends the emission at once (isPlaying
// turns false) and lets the particles already out live out their lifetime.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class VisualSystem;

struct Particle {
  Vec3 position;   ///< world units
  float size = 0;  ///< diameter, world units
  Color color;     ///< alpha fades out over the particle's life
};

class ParticleSystem : public Component {
  SHAMBLE_COMPONENT(ParticleSystem)

 public:
  bool playOnAwake = true;  ///< plays each time it becomes enabled and active
  bool looping = true;
  float duration = 1;     ///< seconds of emission of a non-looping effect, > 0
  float rate = 20;        ///< particles per second, >= 0
  float lifetime = 0.5f;  ///< seconds each particle lives, > 0
  float speed = 2;        ///< world units per second, away from the object
  float spread = 25;      ///< half-angle in degrees of the cone around the object's forward direction
  float size = 0.2f;      ///< world units
  Color color;
  bool additive = false;  ///< adds light (fire, sparks) instead of covering (smoke, blood)

  /// Starts emitting from the beginning; does nothing while it is already playing.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still living out after a stop.
  bool isAlive() const;
  /// Seconds of game time since the last play().
  float time() const { return static_cast<float>(time_); }

  /// The particles alive now, placed from the object's current world position and forward direction.
  void particlesNow(std::vector<Particle>& out) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class VisualSystem;
  void advance(double dt);

  double time_ = 0;
  double emitUntil_ = 0;  // end of emission, in time_
  bool playing_ = false;
  std::uint32_t plays_ = 0;  // varies the pattern from one play to the next
};

}  // namespace engine
