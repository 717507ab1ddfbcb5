/*
 * Plays step sounds by swapping the clip on the object's one audio source. start looks up the
 * source and sets the first clip; update then checks the button, the player's health and the time,
 * and moves nextStep on whenever a step sounds.
 */
#include "game/ambience/foot_steps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/player/button_handler.h"
#include "game/progress/player_health.h"

namespace game {

namespace {
std::shared_ptr<const engine::AudioClip> clipAt(
    const std::vector<std::shared_ptr<const engine::AudioClip>>& clips, size_t k) {
  // A list that is too short yields null here instead of a read past its end.
  return k < clips.size() ? clips[k] : nullptr;
}
}  // namespace

void FootSteps::start() {
  audioSource = getComponent<engine::AudioSource>();
  if (audioSource) audioSource->setClip(clipAt(stepClip, 0));
}

void FootSteps::update() {
  ButtonHandler* buttons = buttonHandler.get();
  PlayerHealth* health = playerHealth.get();
  engine::AudioSource* source = audioSource.get();
  if (!buttons || !health || !source) return;  // a broken scene; the checker reports it
  const float now = float(world().time().time);
  // The time test is strict: after a step at 3.0 s with a delay of 0.5, a frame at exactly 3.5
  // stays silent and the next later one sounds.
  if (buttons->move == 0 || health->isDead || !(nextStep < now)) return;
  const auto first = clipAt(stepClip, 0);
  source->setClip(source->clip() == first ? clipAt(stepClip, 1) : first);
  source->play();
  // Counted from now, not from the old nextStep, so a long frame is not followed by a burst of
  // late steps. Letting go of the button does not reset it, so tapping cannot beat the delay.
  nextStep = now + stepDelay;
}

void FootSteps::reflect(engine::TypeBuilder<FootSteps>& t) {
  using engine::Access;
  t.field("buttonHandler", &FootSteps::buttonHandler)
      .field("playerHealth", &FootSteps::playerHealth)
      .field("audioSource", &FootSteps::audioSource, Access::Private)
      .field("stepClip", &FootSteps::stepClip)
      .field("stepDelay", &FootSteps::stepDelay)
      .field("nextStep", &FootSteps::nextStep, Access::Private)
      .validate([](const FootSteps& f, const engine::Problems& report) {
        if (!f.buttonHandler) report("buttonHandler", "must name the level's ButtonHandler");
        if (!f.playerHealth) report("playerHealth", "must name the player's PlayerHealth");
        if (f.stepClip.size() < 2 || !f.stepClip[0] || !f.stepClip[1])
          report("stepClip", "must name the two step sounds, played in turn");
        // The negated test also reports NaN, which a plain "less than 0" would let through.
        if (!(f.stepDelay >= 0)) report("stepDelay", "must be 0 or more seconds");
        if (!f.getComponent<engine::AudioSource>())
          report("", "the object needs the sound source for the steps");
      });
}

}  // namespace game
