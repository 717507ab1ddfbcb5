#pragma once
// The player's footsteps: while a walk button is held and the player lives, one step every `stepDelay`
// seconds of game time, alternating the two clips (the first step switches away from the clip set on
// start). The steps follow the button, not the body: held against a wall, or while the player is held
// still, the steps still sound.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace game {

class ButtonHandler;
class PlayerHealth;

class FootSteps : public engine::Component {
  SHAMBLE_COMPONENT(FootSteps)

 public:
  engine::Ref<ButtonHandler> buttonHandler;
  engine::Ref<PlayerHealth> playerHealth;
  std::vector<std::shared_ptr<const engine::AudioClip>> stepClip;  // the two steps, played in turn
  float stepDelay = 0.5f;                                          // seconds between two steps

 protected:
  void start() override;
  void update() override;

 private:
  engine::Ref<engine::AudioSource> audioSource;
  float nextStep = 0;  // game time before which no step sounds
};

}  // namespace game
