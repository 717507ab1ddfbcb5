#include "game/progress/ui_handler.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/progress/player_health.h"

namespace game {

namespace {
constexpr float kPopIn = 0.4f;  // both pop-ups appear over this long
constexpr float kHeadshotFadeOut = 0.2f;
constexpr float kStreakWindow = 1.2f;      // a streak ends this long after its last headshot
constexpr float kMissionDoneShown = 1.5f;  // the pop-up stays this long after the last mission
}  // namespace

void UIHandler::start() {
  textKill = getComponent<engine::Text>();
  imgHS = object().getComponentInChildren<engine::Image>();
  // Both stay invisible until the first headshot.
  if (textKill) textKill->crossFadeAlpha(0, 0, true);
  if (imgHS) imgHS->crossFadeAlpha(0, 0, true);
}

void UIHandler::HeadShot() {
  ++currentKill;
  if (textKill) {
    textKill->text = std::to_string(currentKill);
    // The first headshot of a streak shows the picture alone; the count appears from the second.
    if (currentKill >= 2) {
      textKill->crossFadeAlpha(0, 0, true);
      textKill->crossFadeAlpha(1, kPopIn, false);
    }
  }
  if (imgHS) {
    imgHS->crossFadeAlpha(0, 0, true);
    imgHS->crossFadeAlpha(1, kPopIn, true);
  }
  if (uiAudio) uiAudio->play();
  cancelInvoke("FadeOutHeadshot");
  invoke("FadeOutHeadshot", kStreakWindow);
}

void UIHandler::FadeOutHeadshot() {
  // The whole streak reaches the HUD at once.
  if (engine::SceneObject* player = world().findWithTag("Player"))
    if (auto* health = player->getComponent<PlayerHealth>()) health->UpdateHeadShot(currentKill);
  if (textKill) textKill->crossFadeAlpha(0, kHeadshotFadeOut, false);
  if (imgHS) imgHS->crossFadeAlpha(0, kHeadshotFadeOut, false);
  currentKill = 0;
}

void UIHandler::MissionDone() {
  if (imgMissionDone) {
    imgMissionDone->object().setActive(true);
    imgMissionDone->crossFadeAlpha(1, kPopIn, true);
  }
  cancelInvoke("FadeOutMissionDone");
  invoke("FadeOutMissionDone", kMissionDoneShown);
}

void UIHandler::FadeOutMissionDone() {
  if (!imgMissionDone) return;
  imgMissionDone->crossFadeAlpha(0, 0, true);  // the next pop-up fades in from nothing again
  imgMissionDone->object().setActive(false);
}

void UIHandler::reflect(engine::TypeBuilder<UIHandler>& t) {
  using engine::Access;
  t.field("imgMissionDone", &UIHandler::imgMissionDone)
      .field("textKill", &UIHandler::textKill, Access::Private)
      .field("imgHS", &UIHandler::imgHS, Access::Private)
      .field("uiAudio", &UIHandler::uiAudio)
      .field("currentKill", &UIHandler::currentKill, Access::Private)
      .op("HeadShot", &UIHandler::HeadShot)
      .op("MissionDone", &UIHandler::MissionDone)
      .op("FadeOutHeadshot", &UIHandler::FadeOutHeadshot)
      .op("FadeOutMissionDone", &UIHandler::FadeOutMissionDone)
      .validate([](const UIHandler& u, const engine::Problems& report) {
        if (!u.imgMissionDone) report("imgMissionDone", "must name the mission-done picture");
        if (!u.uiAudio) report("uiAudio", "must name the sound source of the headshot sound");
        if (!u.object().getComponent<engine::Text>())
          report("", "the object needs a Text for the headshot streak count");
        if (!u.object().getComponentInChildren<engine::Image>(true))
          report("", "the object or one beneath it needs an Image for the headshot picture");
      });
}

}  // namespace game
