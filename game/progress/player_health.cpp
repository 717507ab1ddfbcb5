// The player's health, the run's counters and the HUD labels.
#include "game/progress/player_health.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets.h"
#include "game/progress/mission_checker.h"
#include "game/progress/ui_handler.h"

namespace game {

void PlayerHealth::awake() {
  collectReportParts();
  HideUIGameOver();
  missionChecker = getComponent<MissionChecker>();
}

void PlayerHealth::TakeDamage(int damage) {
  playerHealth = playerHealth - float(damage);
  const bool wasDead = isDead;
  if (playerHealth <= 0 && !isDead) isDead = true;
  // Heard: a cry for each blow while alive, the death's for the one that kills.
  if (engine::AudioSource* voice = hurtAudio.get(); voice && !wasDead && damage > 0) {
    if (isDead && deathClip) {
      voice->setClip(deathClip);
      voice->play();
    } else if (!voice->isPlaying()) {
      voice->play();
    }
  }
}

void PlayerHealth::UpdateKilled() {
  ++playerKill;
  if (textScore) textScore->text = std::to_string(playerKill);
}

void PlayerHealth::UpdateHeadShot(int amount) {
  headshotAmount += amount;
  if (headshotText) headshotText->text = std::to_string(headshotAmount);
}

void PlayerHealth::UpdateAmunition(int TotalAmo, int currentAmo) {
  if (amoText) amoText->text = std::to_string(currentAmo) + "/" + std::to_string(TotalAmo);
}

void PlayerHealth::ShowAmunition(bool state) {
  if (!amoText) return;
  if (auto* label = amoText->object().getComponent<engine::Text>()) label->setEnabled(state);
}

void PlayerHealth::UpdateWeaponDisplay(int id) {
  // Only WeaponIds have icons; anything else leaves the icon as it is.
  if (!imageScript || id < 0 || size_t(id) >= m4aiSprite.size()) return;
  imageScript->sprite = m4aiSprite[size_t(id)];
}

void PlayerHealth::UpdateDistance(int distance) {
  if (distance >= 0 && distanceText) distanceText->text = std::to_string(distance) + " m";
  playerDistance = distance;  // a negative distance is kept, not shown
}

void PlayerHealth::UpdateStatusMission(engine::Ref<UIHandler> uiHandler, int indexScene) {
  if (missionChecker)
    missionChecker->CheckMission(playerKill, headshotAmount, playerDistance, isClearAll, indexScene,
                                 uiHandler);
}

}  // namespace game
