/*
 * Runs the main menu as pages that are faded and made touchable in place: front page, chapter
 * maps, mission page and loading page. The paging buttons change menuIndex, alpha and a phase
 * flag; update then applies the page on each frame while the flag is up, and Fade drops it after 2
 * seconds. menuIndex is the chosen chapter, 0 for none. alpha is 1 after a forward move and 0
 * after a backward one, and is also the opacity that the maps and mission hide methods fade to.
 * Saved records decide which chapters are open, so LoadMapsData has to run before a chapter is
 * entered.
 */
#include "game/menus/ui_menu_controller.h"

#include "engine/core/app.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"
#include "game/save/game_data.h"
#include "game/save/save_load_game.h"

namespace game {

namespace {

constexpr float kPhaseSeconds = 2;    // a fade phase ends this long after its last press
constexpr float kMapsFade = 0.3f;     // chapter pictures, arrows, panel
constexpr float kMissionFade = 0.2f;  // mission page images and texts
constexpr float kMarksFade = 0.3f;    // marks and best values
constexpr float kLoadingFade = 0.1f;
constexpr float kFrontFade = 0.3f;
constexpr double kLoadWaitSeconds = 5;
constexpr int kLockedPicture = 5;  // the entry of textureMaps shown for a chapter not yet open
constexpr int kClearAllSlot = 5;   // a level's clear-all mission

// What the pages do to their widgets, guarded against entries the scene left empty.
template <class W>
W* widget(const std::vector<engine::Ref<W>>& list, int i) {
  // Gives null for an index outside the list as well as for an empty entry. The fade helpers below
  // accept null, so callers can pass the result straight on.
  return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}

void fade(engine::Graphic* g, float to, float seconds, bool ignoreTimeScale = false) {
  if (g) g->crossFadeAlpha(to, seconds, ignoreTimeScale);
}

// The touch flag switches at once, not when the fade ends, so a picture on its way out stops
// taking touches immediately.
void fadeTouchable(engine::Graphic* g, float to, float seconds, bool touchable,
                   bool ignoreTimeScale = false) {
  if (!g) return;
  g->crossFadeAlpha(to, seconds, ignoreTimeScale);
  g->raycastTarget = touchable;
}

void setActive(engine::Component* c, bool on) {
  if (c) c->object().setActive(on);
}

}  // namespace

// Progress is loaded first, then the pages are put away with zero-length fades. The maps and
// mission pages fade to alpha, so alpha must be 0 here for them to disappear.
void UIMenuController::start() {
  LoadMapsData();
  HideMapsMenu();
  HideMissionMenu();
  HideLoadingMenu();
}

void UIMenuController::update() {
  // Every frame of a phase asks for another Fade; the first one to fall due ends the phase.
  if (isFadingMapsMenu) {
    HideInMenu();
    ShowMapsMenu();
    invoke("Fade", kPhaseSeconds);
  }
  // Comes after the maps phase on purpose: if a chapter is entered while the maps are still fading
  // in, both flags are up, and ShowMissionMenu puts the maps away again through ExitMapsMenu.
  if (isFadingMission1Menu) {
    ShowMissionMenu();
    invoke("Fade", kPhaseSeconds);
  }
  // The label's opacity follows game time up and down between 0 and 1: 0.25 at 0.25 s, 0.75 at
  // 1.25 s, and 0 again at 2 s.
  if (loadScene) {
    ShowLoadingMenu();
    if (engine::Text* blink = widget(textLoadingUI, 0))
      blink->color.a = engine::pingPong(float(world().time().time), 1);
  }
  if (engine::Input::getKeyDown("Escape"))
    if (engine::App* app = world().app()) app->quit();
}

// Clears both flags, whichever phase asked for it. That is why a button that starts a phase also
// cancels pending calls: one left from an earlier phase would cut the new one short.
void UIMenuController::Fade() {
  isFadingMapsMenu = false;
  isFadingMission1Menu = false;
}

// ---- the maps menu ------------------------------------------------------------------------------

void UIMenuController::setChapterTitle() {
  if (chapterText) chapterText->text = "CHAPTER " + std::to_string(menuIndex);
}

// Moves one chapter forward and stops at the last. From 0 this opens the maps menu at chapter 1.
// Setting alpha to 1 tells ShowMapsMenu that a picture is entering.
void UIMenuController::ShowNextMenu() {
  if (menuIndex == kChapters) return;
  ++menuIndex;
  alpha = 1;
  isFadingMapsMenu = true;
  cancelInvoke();  // the phase's 2 seconds count from this press
  setChapterTitle();
}

// With alpha at 0, ShowMapsMenu fades out the picture of the chapter just left instead of bringing
// one in.
void UIMenuController::ShowPreviousMenu() {
  if (menuIndex == 0) return;
  --menuIndex;
  alpha = 0;
  isFadingMapsMenu = true;
  cancelInvoke();
  setChapterTitle();
}

// Works out from menuIndex and alpha which single picture has to change. Forward to chapter 2
// gives 2 - 1 = 1, so picture 1 fades in; back to chapter 1 gives 1 - 0 = 1, so the same picture
// fades out and stops taking touches.
void UIMenuController::ShowMapsMenu() {
  // The picture entering on a forward move, or leaving on a backward move.
  const int p = menuIndex - alpha;
  const bool touchable = alpha == 1;
  fade(imgPanel.get(), 1, kMapsFade);
  fadeTouchable(imgExit.get(), 1, kMapsFade, true);
  if (engine::RawImage* picture = widget(rawImgMaps, p)) {
    const bool open = menuIndex >= 1 && menuIndex <= kChapters && isMapsClear[size_t(menuIndex)];
    const int texture = open ? menuIndex - 1 : kLockedPicture;
    if (size_t(texture) < textureMaps.size()) picture->texture = textureMaps[size_t(texture)];
    fadeTouchable(picture, float(alpha), kMapsFade, touchable);
  }
  // The two arrows change only near the start of the row. Reaching chapter 1 brings in arrow 0 and
  // reaching chapter 2 arrow 1; moving on to chapter 3 fails the test (3 < 3) and leaves both
  // showing. Going back, the same steps fade them out.
  if (menuIndex < alpha + 2) fadeTouchable(widget(cursor, p), float(alpha), kMapsFade, touchable);
  if (chapterText) chapterText->setEnabled(true);
}

// Jumps to alpha rather than to a fixed 0, so it hides the page only if alpha is already 0. The
// fades ignore the time scale.
void UIMenuController::HideMapsMenu() {
  const float to = float(alpha);
  fadeTouchable(widget(cursor, 0), to, 0, false, true);
  fadeTouchable(widget(cursor, 1), to, 0, false, true);
  fadeTouchable(imgExit.get(), to, 0, false, true);
  fadeTouchable(imgPanel.get(), to, 0, false, true);
  for (const auto& picture : rawImgMaps) fadeTouchable(picture.get(), to, 0, false, true);
}

// Serves both as a button operation and as the last step of ShowMissionMenu. The mission flag
// tells the two apart: the front page comes back only when no mission page is opening. The maps
// flag must drop, or the next update would show the maps again, and alpha must be 0 before
// HideMapsMenu reads it.
void UIMenuController::ExitMapsMenu() {
  isFadingMapsMenu = false;
  menuIndex = 0;
  alpha = 0;
  HideMapsMenu();
  if (!isFadingMission1Menu) ShowInMenu();
  if (chapterText) chapterText->setEnabled(false);
}

// ---- the mission menu ---------------------------------------------------------------------------

void UIMenuController::NextToMissionMenu(std::string sceneName) {
  const bool open = menuIndex >= 1 && menuIndex <= kChapters && isMapsClear[size_t(menuIndex)];
  if (!open) return;  // a locked chapter cannot be entered
  scene = std::move(sceneName);
  // Must happen while menuIndex still names the chapter, because ShowMissionMenu ends by resetting
  // it to 0. Chapter 2's record is in slot 2; slot numbers follow chapter numbers.
  LoadGameData(menuIndex);
  isFadingMission1Menu = true;
  cancelInvoke();
}

// An index outside the slots or an empty slot yields a fresh record, so gameData is set afterwards
// in either case. The order of scores matters: entry 0 of textLastScore shows kills, 1 headshots
// and 2 distance.
void UIMenuController::LoadGameData(int index) {
  std::shared_ptr<GameData> record;
  if (index >= 0 && index < kSaveSlots) record = SaveLoadGame::savedDataGames[size_t(index)];
  GameData::gameData = record ? record : std::make_shared<GameData>();  // not put into the slot
  scores = {GameData::gameData->kill, GameData::gameData->headshot, GameData::gameData->distance};
}

void UIMenuController::ShowMissionMenu() {
  for (const auto& img : imgMission) fadeTouchable(img.get(), 1, kMissionFade, true);
  // Entry 0 goes with every chapter, the other entry with the chosen one. The ExitMapsMenu call
  // below zeroes menuIndex, so the chapter's own text is reached only on the first frame of the
  // phase; later frames see 0 twice, and the fade already started carries on.
  for (int entry : {0, menuIndex}) {
    if (engine::Text* text = widget(textMission, entry)) {
      text->object().setActive(true);
      fade(text, 1, kMissionFade);
    }
  }
  if (const GameData* record = GameData::gameData.get()) {
    for (size_t i = 0; i < imgMarkDone.size(); ++i) {
      engine::Image* mark = imgMarkDone[i].get();
      if (!mark) continue;
      // Marks start at slot 1, so slot 0 has none: mark 0 shows slot 1, and mark 4 shows slot 5,
      // the clear-all mission. A record with no missionStatus, or with too few entries, switches
      // the mark off.
      const size_t slot = i + 1;
      mark->object().setActive(record->missionStatus && slot < record->missionStatus->size() &&
                               (*record->missionStatus)[slot]);
      fade(mark, 1, kMarksFade, true);
    }
  }
  for (size_t i = 0; i < imgLastScore.size(); ++i) {
    fade(imgLastScore[i].get(), 1, kMarksFade, true);
    if (engine::Text* value = widget(textLastScore, int(i))) {
      fade(value, 1, kMarksFade, true);
      if (i < scores.size()) value->text = std::to_string(scores[i]);
    }
  }
  ExitMapsMenu();
}

// Like HideMapsMenu, it depends on alpha being 0, which ShowMissionMenu leaves behind. Texts and
// marks are also deactivated, so that the next chapter opened does not show this one's text.
void UIMenuController::HideMissionMenu() {
  const float to = float(alpha);
  for (const auto& img : imgMission) fadeTouchable(img.get(), to, 0, false, true);
  for (const auto& text : textMission) {
    fade(text.get(), to, 0, true);
    setActive(text.get(), false);
  }
  for (const auto& mark : imgMarkDone) {
    setActive(mark.get(), false);
    fade(mark.get(), to, 0, true);
  }
  for (size_t i = 0; i < imgLastScore.size(); ++i) {
    fade(imgLastScore[i].get(), to, 0, true);
    fade(widget(textLastScore, int(i)), to, 0, true);
  }
}

// The order matters: HideMissionMenu needs alpha at 0, and ShowNextMenu sets it to 1. The mission
// flag has to drop as well, or an exit within the 2-second phase would let update show the page
// again.
void UIMenuController::ExitMissionMenu() {
  HideMissionMenu();
  ShowNextMenu();  // from chapter 0: the maps menu opens again at chapter 1
  isFadingMission1Menu = false;
}

// ---- loading the chosen chapter -----------------------------------------------------------------

void UIMenuController::PlayeScene() {
  loadScene = true;
  HideMissionMenu();
  startRoutine(LoadNewScene());
}

engine::Routine UIMenuController::LoadNewScene() {
  co_await engine::WaitSeconds{kLoadWaitSeconds};
  // The scene name is read here, after the 5-second wait, so it must stay unchanged until then.
  std::shared_ptr<engine::SceneLoad> load = world().loadSceneAsync(scene);
  if (!load) co_return;  // not a scene of the build: the engine has said so in the log
  // A named wait: GCC 12 destroys a co_await expression's temporaries twice when the routine ends
  // there, and the scene change ends this routine right there.
  engine::WaitUntil loaded{[load] { return load->isDone(); }};
  co_await loaded;
}

void UIMenuController::ShowLoadingMenu() {
  for (const auto& img : imgLoadingUI) fadeTouchable(img.get(), 1, kLoadingFade, true);
  for (const auto& text : textLoadingUI) fadeTouchable(text.get(), 1, kLoadingFade, true);
}

void UIMenuController::HideLoadingMenu() {
  for (const auto& img : imgLoadingUI) fadeTouchable(img.get(), 0, 0, false, true);
  for (const auto& text : textLoadingUI) fadeTouchable(text.get(), 0, 0, false, true);
}

// ---- the front page, settings, reset and credits ------------------------------------------------

void UIMenuController::ShowInMenu() {
  // Images and labels are paired by index and the loop counts images, so a label beyond the last
  // image is left untouched.
  for (size_t i = 0; i < imgInMenu.size(); ++i) {
    fadeTouchable(imgInMenu[i].get(), 1, kFrontFade, true);
    fadeTouchable(widget(textInMenu, int(i)), 1, kFrontFade, true);
  }
}

void UIMenuController::HideInMenu() {
  for (size_t i = 0; i < imgInMenu.size(); ++i) {
    fadeTouchable(imgInMenu[i].get(), 0, 0, false, true);
    fadeTouchable(widget(textInMenu, int(i)), 0, 0, false, true);
  }
}

// Front page and settings page take turns: opening one puts the other away.
void UIMenuController::ShowSettingMenu(bool show) {
  if (show)
    HideInMenu();
  else
    ShowInMenu();
  if (settingMenu) settingMenu->setActive(show);
}

// Trades the settings page for the reset page. The front page stays hidden, since neither this nor
// HideResetMenu touches it.
void UIMenuController::ShowResetMenu() {
  if (resetMenu) resetMenu->setActive(true);
  if (settingMenu) settingMenu->setActive(false);
}

void UIMenuController::HideResetMenu() {
  if (resetMenu) resetMenu->setActive(false);
  if (settingMenu) settingMenu->setActive(true);
}

void UIMenuController::ResetButton() {
  // Has to come before the loop: it is the absence of a current record that makes each save leave
  // its slot empty.
  GameData::gameData = nullptr;
  for (int i = 0; i < kSaveSlots; ++i) SaveLoadGame::SaveGameData(i);  // each empties a slot
  if (engine::App* app = world().app()) app->log(kResetLogLine);
  // Rebuilds the slots and chapter locks from the emptied saves; otherwise the menu would go on
  // using the old locks.
  LoadMapsData();
}

void UIMenuController::ShowCredits(engine::Ref<engine::SceneObject> credits) {
  if (credits) credits->setActive(true);
}

void UIMenuController::CloseCredits(engine::Ref<engine::SceneObject> credits) {
  if (credits) credits->setActive(false);
}

// ---- the saved progress -------------------------------------------------------------------------

void UIMenuController::LoadMapsData() {
  SaveLoadGame::LoadGameData();
  for (auto& slot : SaveLoadGame::savedDataGames)
    if (!slot) slot = std::make_shared<GameData>();  // in memory only: nothing is written
  isMapsClear = {};
  isMapsClear[1] = true;
  // Each later chapter is opened by the clear-all mission of the one before it: chapter 3 looks at
  // entry 5 of slot 2. The slot is dereferenced without a test because the loop above has filled
  // every empty one.
  for (int k = 2; k <= kChapters; ++k) {
    const GameData& previous = *SaveLoadGame::savedDataGames[size_t(k - 1)];
    isMapsClear[size_t(k)] = previous.missionStatus && (*previous.missionStatus)[kClearAllSlot];
  }
}

// ---- what content and scenarios know of the menu ------------------------------------------------

namespace {

template <class W>
void checkList(const std::vector<engine::Ref<W>>& list, const char* field, const engine::Problems& report) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) report(field, "entry " + std::to_string(i) + " names nothing");
}

// Goes through all the checks instead of stopping at the first problem, so one run lists
// everything wrong with the scene's data.
void checkSceneData(const UIMenuController& m, const engine::Problems& report) {
  const std::pair<const char*, bool> required[] = {
      {"resetMenu", bool(m.resetMenu)},     {"settingMenu", bool(m.settingMenu)},
      {"chapterText", bool(m.chapterText)}, {"imgExit", bool(m.imgExit)},
      {"imgPanel", bool(m.imgPanel)},
  };
  for (const auto& [field, set] : required)
    if (!set) report(field, "must be set");
  auto count = [&](const char* field, size_t have, size_t want) {
    if (have != want)
      report(field, "needs " + std::to_string(want) + " entries, has " + std::to_string(have));
  };
  // The extra entries have a purpose: textureMaps holds one picture per chapter plus the locked
  // one, and textMission one text per chapter plus the shared entry 0.
  count("rawImgMaps", m.rawImgMaps.size(), UIMenuController::kChapters);
  count("textureMaps", m.textureMaps.size(), UIMenuController::kChapters + 1);
  count("textMission", m.textMission.size(), UIMenuController::kChapters + 1);
  count("cursor", m.cursor.size(), 2);
  if (m.textInMenu.size() < m.imgInMenu.size())
    report("textInMenu",
           "needs a label for each of imgInMenu's " + std::to_string(m.imgInMenu.size()) + " images");
  // Three is the number of values LoadGameData puts into scores; a fourth image would have no
  // value to go with it.
  if (m.imgLastScore.size() > 3) report("imgLastScore", "holds at most three best values");
  if (m.textLastScore.size() < m.imgLastScore.size())
    report("textLastScore", "needs a label for each of imgLastScore's entries");
  if (m.imgMarkDone.size() > 9) report("imgMarkDone", "holds at most nine marks");
  if (m.textLoadingUI.empty()) report("textLoadingUI", "needs the blinking loading label as entry 0");
  for (size_t i = 0; i < m.textureMaps.size(); ++i)
    if (!m.textureMaps[i]) report("textureMaps", "entry " + std::to_string(i) + " names no texture");
  checkList(m.imgInMenu, "imgInMenu", report);
  checkList(m.textInMenu, "textInMenu", report);
  checkList(m.rawImgMaps, "rawImgMaps", report);
  checkList(m.cursor, "cursor", report);
  checkList(m.imgMission, "imgMission", report);
  checkList(m.textMission, "textMission", report);
  checkList(m.imgMarkDone, "imgMarkDone", report);
  checkList(m.imgLastScore, "imgLastScore", report);
  checkList(m.textLastScore, "textLastScore", report);
  checkList(m.imgLoadingUI, "imgLoadingUI", report);
  checkList(m.textLoadingUI, "textLoadingUI", report);
}

}  // namespace

void UIMenuController::reflect(engine::TypeBuilder<UIMenuController>& t) {
  using engine::Access;
  using M = UIMenuController;
  // These names are strings, so renaming a member does not change them. "Fade" is also the name
  // that update passes to invoke; keep the two the same.
  t.field("resetMenu", &M::resetMenu)
      .field("settingMenu", &M::settingMenu)
      .field("imgInMenu", &M::imgInMenu)
      .field("textInMenu", &M::textInMenu)
      .field("rawImgMaps", &M::rawImgMaps)
      .field("chapterText", &M::chapterText)
      .field("cursor", &M::cursor)
      .field("imgExit", &M::imgExit)
      .field("imgPanel", &M::imgPanel)
      .field("menuIndex", &M::menuIndex)
      .field("alpha", &M::alpha)
      .field("isFadingMapsMenu", &M::isFadingMapsMenu, Access::Private)
      .field("imgMission", &M::imgMission)
      .field("textMission", &M::textMission)
      .field("imgMarkDone", &M::imgMarkDone)
      .field("imgLastScore", &M::imgLastScore)
      .field("textLastScore", &M::textLastScore)
      .field("isFadingMission1Menu", &M::isFadingMission1Menu, Access::Private)
      .field("imgLoadingUI", &M::imgLoadingUI)
      .field("textLoadingUI", &M::textLoadingUI)
      .field("scene", &M::scene)
      .field("loadScene", &M::loadScene)
      .field("scores", &M::scores, Access::Private)
      .field("isMapsClear", &M::isMapsClear, Access::Private)
      .field("textureMaps", &M::textureMaps)
      .op("ShowNextMenu", &M::ShowNextMenu)
      .op("ShowPreviousMenu", &M::ShowPreviousMenu)
      .op("NextToMissionMenu", &M::NextToMissionMenu)
      .op("PlayeScene", &M::PlayeScene)
      .op("ExitMapsMenu", &M::ExitMapsMenu)
      .op("ExitMissionMenu", &M::ExitMissionMenu)
      .op("ResetButton", &M::ResetButton)
      .op("ShowResetMenu", &M::ShowResetMenu)
      .op("HideResetMenu", &M::HideResetMenu)
      .op("ShowSettingMenu", &M::ShowSettingMenu)
      .op("ShowCredits", &M::ShowCredits)
      .op("CloseCredits", &M::CloseCredits)
      .op("Fade", &M::Fade)
      .op("LoadMapsData", &M::LoadMapsData)
      .op("LoadGameData", &M::LoadGameData)
      .op("ShowInMenu", &M::ShowInMenu)
      .op("HideInMenu", &M::HideInMenu)
      .op("ShowMapsMenu", &M::ShowMapsMenu)
      .op("HideMapsMenu", &M::HideMapsMenu)
      .op("ShowMissionMenu", &M::ShowMissionMenu)
      .op("HideMissionMenu", &M::HideMissionMenu)
      .op("ShowLoadingMenu", &M::ShowLoadingMenu)
      .op("HideLoadingMenu", &M::HideLoadingMenu)
      .validate(checkSceneData);
}

}  // namespace game
