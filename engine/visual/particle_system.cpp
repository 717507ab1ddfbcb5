/*
 * Works particles out from a clock instead of simulating them one by one. play() resets the clock
 * and hands the effect to the world's VisualSystem, which calls advance() each frame.
 * particlesNow() then derives from time_, emitUntil_ and plays_ which particles are out and where.
 * No particle is stored here, so a layout can be skipped or repeated without changing the effect.
 */
#include "engine/visual/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/visual/visual_system.h"

namespace engine {

namespace {
// A fixed integer hash: the same particles everywhere, and no draw from the game's random numbers.
float unit(std::uint32_t a, std::uint32_t b) {
  std::uint64_t x = (std::uint64_t(a) << 32) ^ b;
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  x ^= x >> 31;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1u << 24);
}
}  // namespace

void ParticleSystem::play() {
  if (playing_ || !isActiveAndEnabled() || isBeingDestroyed()) return;
  playing_ = true;
  // Also drops particles still living out from an earlier play, since their ages come from this
  // clock.
  time_ = 0;
  emitUntil_ = looping ? std::numeric_limits<double>::infinity() : std::max(0.0f, duration);
  ++plays_;
  World* w = object().world();
  if (VisualSystem* s = w ? w->system<VisualSystem>() : nullptr) s->running(*this);
}

void ParticleSystem::stop() {
  if (!playing_) return;
  playing_ = false;
  // The minimum keeps a late stop from extending emission: stopped at 0.25 s after a 0.2 s
  // duration, the end stays at 0.2.
  emitUntil_ = std::min(emitUntil_, time_);
}

bool ParticleSystem::isAlive() const {
  return playing_ || time_ < emitUntil_ + lifetime;
}

void ParticleSystem::advance(double dt) {
  time_ += dt;
  if (playing_ && time_ >= emitUntil_ + lifetime) playing_ = false;  // a finished non-looping effect
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  stop();
  // Puts the end of emission a whole lifetime back, so particlesNow() finds an empty range. stop()
  // alone would leave the last particles out.
  emitUntil_ = time_ - lifetime;  // hidden effects keep nothing to show later
}

void ParticleSystem::particlesNow(std::vector<Particle>& out) const {
  out.clear();
  // Both values are divisors below, and code can set them without validation.
  if (!isAlive() || rate <= 0 || lifetime <= 0) return;
  const Transform& t = transform();
  Vec3 origin = t.position();
  Quat facing = t.rotation();
  double emitted = std::min(time_, emitUntil_);
  // Particle k is born at k / rate; only those born within the last lifetime are still out.
  auto first = static_cast<std::int64_t>(std::max(0.0, std::ceil((time_ - lifetime) * rate)));
  // With rate 8, lifetime 0.5, emission ended at 0.75 and time 1, k runs over 4 and 5. Particle 4
  // is exactly 0.5 old and is skipped below, which leaves particle 5 at age 0.375.
  auto last = static_cast<std::int64_t>(std::ceil(emitted * rate));  // exclusive
  for (std::int64_t k = first; k < last; ++k) {
    double age = time_ - static_cast<double>(k) / rate;
    if (age < 0 || age >= lifetime) continue;
    auto key = static_cast<std::uint32_t>(k);
    // Each particle takes two hash inputs, 2k and 2k + 1, so its tilt and turn don't repeat each
    // other.
    float tilt = spread * std::sqrt(unit(plays_, 2 * key));  // even over the cone's disc
    float turn = 360.0f * unit(plays_, 2 * key + 1);
    // Applied from the inside out: tilt away from forward, turn around forward, then rotate into
    // the object's facing.
    Vec3 dir = facing * (Quat::angleAxis(turn, Vec3::forward()) *
                         (Quat::angleAxis(tilt, Vec3::right()) * Vec3::forward()));
    float life = static_cast<float>(age / lifetime);
    // Measured from the object's present position, so particles already out move along with the
    // emitter.
    out.push_back(Particle{origin + dir * (speed * static_cast<float>(age)), size,
                           Color{color.r, color.g, color.b, color.a * (1 - life)}});
  }
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("rate", &ParticleSystem::rate)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("size", &ParticleSystem::size)
      .field("color", &ParticleSystem::color)
      .field("additive", &ParticleSystem::additive)
      .property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .property("time", [](const ParticleSystem& p) { return p.time(); })
      .op("Play", &ParticleSystem::play)
      .op("Stop", &ParticleSystem::stop)
      .validate([](const ParticleSystem& p, const Problems& report) {
        if (!(p.duration > 0)) report("duration", "must be positive");
        if (!(p.rate >= 0 && p.rate <= 10000)) report("rate", "must lie in [0, 10000] a second");
        if (!(p.lifetime > 0)) report("lifetime", "must be positive");
        if (!(p.size >= 0)) report("size", "must not be negative");
        if (!(p.spread >= 0 && p.spread <= 180)) report("spread", "must lie in [0, 180] degrees");
      });
}

}  // namespace engine
