#pragma once
// The main menu's pages on its interface object: the front page, the maps menu (one picture per
// chapter, two arrows, the chapter's title), the mission menu (the chosen chapter's missions, marks
// and best values), the loading page while the chosen chapter loads, settings with the reset of all
// saved progress, and credits. Page changes are cross-fades; the maps and mission pages re-apply
// their show step every frame until "Fade" arrives 2 seconds after the last press.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class RawImage;
class SceneObject;
class Text;
class Texture;
}  // namespace engine

namespace game {

class UIMenuController : public engine::Component {
  SHAMBLE_COMPONENT(UIMenuController)

 public:
  static constexpr int kChapters = 5;
  static constexpr const char* kResetLogLine = "All Saved Game Has Deleted";

  engine::Ref<engine::SceneObject> resetMenu;
  engine::Ref<engine::SceneObject> settingMenu;
  std::vector<engine::Ref<engine::Image>> imgInMenu;
  std::vector<engine::Ref<engine::Text>> textInMenu;      ///< entry i belongs to imgInMenu entry i
  std::vector<engine::Ref<engine::RawImage>> rawImgMaps;  ///< entry k - 1 shows chapter k, stacked
  engine::Ref<engine::Text> chapterText;
  std::vector<engine::Ref<engine::Image>>
      cursor;  ///< 0 from chapter 1 on (next), 1 from chapter 2 on (previous)
  engine::Ref<engine::Image> imgExit;
  engine::Ref<engine::Image> imgPanel;
  int menuIndex = 0;  ///< the chapter shown, 1 to 5; 0 while the maps menu is closed
  int alpha = 0;      ///< 1 after a forward move, 0 after a backward move or a close

 private:
  bool isFadingMapsMenu = false;

 public:
  std::vector<engine::Ref<engine::Image>> imgMission;
  std::vector<engine::Ref<engine::Text>> textMission;   ///< 0 the heading, k chapter k's missions
  std::vector<engine::Ref<engine::Image>> imgMarkDone;  ///< mark i shows status slot i + 1
  std::vector<engine::Ref<engine::RawImage>> imgLastScore;
  std::vector<engine::Ref<engine::Text>> textLastScore;  ///< 0 kills, 1 headshots, 2 distance

 private:
  bool isFadingMission1Menu = false;

 public:
  std::vector<engine::Ref<engine::RawImage>> imgLoadingUI;
  std::vector<engine::Ref<engine::Text>> textLoadingUI;  ///< entry 0 blinks while loading
  std::string scene;                                     ///< the chosen chapter's scene
  bool loadScene = false;

 private:
  std::array<int, 3> scores{};  // kill, headshot, distance of the chosen chapter
  std::array<bool, kChapters + 1> isMapsClear{};

 public:
  /// Entries 0 to 4: chapters 1 to 5; entry 5: the locked picture.
  std::vector<std::shared_ptr<const engine::Texture>> textureMaps;

  void ShowNextMenu();
  void ShowPreviousMenu();
  void NextToMissionMenu(std::string sceneName);
  void PlayeScene();
  void ExitMapsMenu();
  void ExitMissionMenu();
  void ResetButton();
  void ShowResetMenu();
  void HideResetMenu();
  void ShowSettingMenu(bool show);
  void ShowCredits(engine::Ref<engine::SceneObject> credits);
  void CloseCredits(engine::Ref<engine::SceneObject> credits);

 protected:
  void start() override;
  void update() override;

 private:
  void Fade();
  engine::Routine LoadNewScene();
  void LoadMapsData();
  void LoadGameData(int index);
  void ShowInMenu();
  void HideInMenu();
  void ShowMapsMenu();
  void HideMapsMenu();
  void ShowMissionMenu();
  void HideMissionMenu();
  void ShowLoadingMenu();
  void HideLoadingMenu();
  void setChapterTitle();
};

}  // namespace game
