#pragma once
// A group of street lights that flicker over a background sound. Every 7 seconds, the first 8 seconds
// after the level starts, one of its first eleven lights (on the object and beneath it, in hierarchy
// order) is picked at random and darkened three times for 0.2 s, at 1.0, 1.8 and 4.0 s into the cycle.
// The background sound (the object's own sound source) starts 4 s after the level. Everything runs on
// delayed calls in game time, so the lights hold their state while the game is paused.
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class Light;
}  // namespace engine

namespace game {

class LightController : public engine::Component {
  SHAMBLE_COMPONENT(LightController)

 public:
  static constexpr int kLights = 11;  // the lights a cycle chooses from
  static constexpr float kSoundDelay = 4;
  static constexpr float kFirstCycle = 8;
  static constexpr float kCycle = 7;

 protected:
  void start() override;

 private:
  engine::Ref<engine::AudioSource> backSound;
  engine::Ref<engine::Light> light;  // the light the current cycle switches
  int id = 0;                        // its index among the group's lights

  void RandomLightOut();
  void turnLightOff();
  void turnLightOn();
};

}  // namespace game
