#pragma once
// The state of a level's on-screen controls. The level's buttons call the operations below, which
// mostly set fields; the player, the weapons, the camera and the footsteps read them. It also holds
// the level's scene index and owns pausing, resuming and the delayed change of scene.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class ButtonHandler : public engine::Component {
  SHAMBLE_COMPONENT(ButtonHandler)

 public:
  engine::Ref<engine::SceneObject> player;  ///< carries PlayerControll
  engine::Ref<engine::SceneObject> pauseMenu;
  float move = 0;           ///< -1 toward -x, 0 standing, 1 toward +x
  int indexScene = 0;       ///< build index of the level: its save slot and its missions
  int16_t weaponId = 0;     ///< the WeaponId asked for
  int16_t totalWeapon = 0;  ///< WeaponIds 0 to totalWeapon - 1 take part in the cycle
  bool isShooting = false;
  bool changeWeapon = false;  ///< the change-weapon button is held
  bool isReloading = false;   ///< the reload button is held

  void ButtonNegative() { move = -1; }
  void ButtonPositive() { move = 1; }
  void ButtonNeutral() { move = 0; }
  void ChangeWeaponDown() { changeWeapon = true; }
  void ChangeWeaponUp() { changeWeapon = false; }
  void ReloadingDown() { isReloading = true; }
  void ReloadingUp() { isReloading = false; }
  /// The next weapon of the cycle (16-bit arithmetic, wrapping to 0 at totalWeapon).
  void UpdateWeaponID();
  void PauseGame();
  void PlayGame();
  /// Leaves the level: the named scene starts loading 4 seconds of game time later.
  void LoadNewScene(std::string scene);
  /// Removes the object tagged "Game" with everything under it (the level's enemies).
  void DestroyAllEnemy();

 protected:
  void awake() override;

 private:
  engine::Routine loadScene(std::string scene);
  void setPlayerEnabled(bool on);
};

/// The WeaponId after `id` in a cycle of `total` weapons (16-bit signed, as the controls count).
int16_t nextWeaponId(int16_t id, int16_t total);

}  // namespace game
