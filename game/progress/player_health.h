#pragma once
// PlayerHealth: the player's health and the run's counters, the HUD labels, and the end-of-run
// screens (the game-over dim, the report with mission marks and blinking high-score marks, the
// loading screen). At the end of a run it merges the run into the level's save slot.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace engine {
class Text;
class Image;
class RawImage;
class Sprite;
}  // namespace engine

namespace game {

class GameData;
class MissionChecker;
class UIHandler;

class PlayerHealth : public engine::Component {
  SHAMBLE_COMPONENT(PlayerHealth)

 public:
  engine::Ref<engine::Text> amoText;
  engine::Ref<engine::Text> textScore;
  engine::Ref<engine::Text> distanceText;
  engine::Ref<engine::Text> headshotText;

 private:
  engine::Ref<MissionChecker> missionChecker;

 public:
  engine::Ref<engine::Image> imageScript;
  float playerHealth = 100;

 private:
  int playerDistance = 0;
  int playerKill = 0;
  int headshotAmount = 0;

 public:
  std::vector<std::shared_ptr<const engine::Sprite>> m4aiSprite;  // one icon per WeaponId, 13
  bool isDead = false;
  bool isClearAll = false;
  engine::Ref<engine::RawImage> imgDimScreen;
  engine::Ref<engine::SceneObject> gameOver;

 private:
  std::vector<engine::Ref<engine::RawImage>> allRawImg = std::vector<engine::Ref<engine::RawImage>>(12);
  std::vector<engine::Ref<engine::Image>> imgMarkDone;
  std::vector<engine::Ref<engine::Text>> allTextReport = std::vector<engine::Ref<engine::Text>>(9);
  std::array<bool, 3> isHighScores{};  // kills, headshots, distance beat the stored best

 public:
  engine::Ref<engine::Text> textLoading;
  bool isShowLoading = false;
  /// Optional: the player's voice. Damage taken plays it (its clip, the hurt cry) unless it is still
  /// crying out; the damage that kills plays `deathClip` on it instead.
  engine::Ref<engine::AudioSource> hurtAudio;
  std::shared_ptr<const engine::AudioClip> deathClip;
  /// Optional: the sound of teeth in the player, played by an enemy's bite unless it is still sounding.
  engine::Ref<engine::AudioSource> biteAudio;

  void TakeDamage(int damage);
  void UpdateKilled();
  void UpdateHeadShot(int amount);
  void UpdateAmunition(int TotalAmo, int currentAmo);
  void ShowAmunition(bool state);
  void UpdateWeaponDisplay(int id);
  void UpdateDistance(int distance);
  void UpdateStatusMission(engine::Ref<UIHandler> uiHandler, int indexScene);
  void ShowUIGameOver();
  void SaveGame(int indexScene);
  void ShowReportUI();
  void ShowUILoading();

 protected:
  void awake() override;

 private:
  void HideUIGameOver();
  void GameDataChecker(std::shared_ptr<GameData> dataMission);
  void collectReportParts();
};

}  // namespace game
