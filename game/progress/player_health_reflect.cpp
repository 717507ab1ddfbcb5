// What content and scenarios know of PlayerHealth, and what its scene data must supply.
#include <functional>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets.h"
#include "game/progress/mission_checker.h"
#include "game/progress/player_health.h"
#include "game/progress/ui_handler.h"
#include "game/save/game_data.h"

namespace game {

namespace {
// `UpdateWeaponDisplay` indexes the icons by weapon id and ignores ids past the end, so a short
// list would leave the previous weapon's icon showing without any error.
constexpr size_t kWeaponIcons = 13;
// Matches the length `allTextReport` is constructed with.
constexpr size_t kReportLabels = 9;
// An upper limit only: fewer marks pass, whereas the label count must match exactly.
constexpr size_t kMaxMissionMarks = 9;

// Counts what the report would find beneath the panel: components on objects that are active
// relative to the panel (the panel itself is made active on creation).
template <class W>
size_t countShown(const engine::SceneObject& panel) {
  // The object passed in is counted without asking whether it is active, so a hidden panel still
  // gives its full count.
  size_t n = panel.getComponents<W>().size();
  // An inactive child takes its whole subtree out of the count. A panel with 2 labels of its own,
  // an active child with 3 and an inactive one with 4 counts 5.
  for (const auto& child : panel.children())
    if (child->activeSelf()) n += countShown<W>(*child);
  return n;
}

// Reports each problem it finds instead of stopping at the first, so one pass shows everything the
// scene data lacks. Later checks therefore have to guard against references already reported as
// unset.
void checkSceneData(const PlayerHealth& h, const engine::Problems& report) {
  // The audio references and `deathClip` are left out because they are optional: `TakeDamage` does
  // without them.
  const std::pair<const char*, bool> required[] = {
      {"amoText", bool(h.amoText)},           {"textScore", bool(h.textScore)},
      {"distanceText", bool(h.distanceText)}, {"headshotText", bool(h.headshotText)},
      {"imageScript", bool(h.imageScript)},   {"imgDimScreen", bool(h.imgDimScreen)},
      {"gameOver", bool(h.gameOver)},         {"textLoading", bool(h.textLoading)},
  };
  for (const auto& [field, set] : required)
    if (!set) report(field, "must be set");
  if (h.m4aiSprite.size() != kWeaponIcons)
    report("m4aiSprite", "needs one sprite per WeaponId (13), has " + std::to_string(h.m4aiSprite.size()));
  // Independent of the length check: a list of 12 with entry 4 empty gives two reports, one for
  // the length and one for the entry.
  for (size_t i = 0; i < h.m4aiSprite.size(); ++i)
    if (!h.m4aiSprite[i]) report("m4aiSprite", "entry " + std::to_string(i) + " names no sprite");
  // Asked only when the label is set, since an unset one has been reported above and cannot be
  // followed to its transform.
  if (h.textLoading && !h.textLoading->transform().parent())
    report("textLoading", "must lie beneath the loading screen's object");
  // `awake` looks the checker up on this same object, so one placed elsewhere would not be found.
  // The field name is empty because the problem lies with the object, not with a field.
  if (!h.object().getComponent<MissionChecker>()) report("", "the player's object needs a MissionChecker");
  if (const engine::SceneObject* panel = h.gameOver.get()) {
    const size_t labels = countShown<engine::Text>(*panel);
    if (labels != kReportLabels)
      report("gameOver",
             "the report panel must carry exactly nine text labels, has " + std::to_string(labels));
    const size_t marks = countShown<engine::Image>(*panel);
    if (marks > kMaxMissionMarks)
      report("gameOver", "the report panel carries at most nine mission marks, has " + std::to_string(marks));
  }
}
}  // namespace

// Being a member, this can take the address of private fields and methods. The private fields are
// marked as such, while `HideUIGameOver` and `GameDataChecker` are registered like the public
// operations. A new field that scenes must supply needs an entry here and a check in
// `checkSceneData`.
void PlayerHealth::reflect(engine::TypeBuilder<PlayerHealth>& t) {
  using engine::Access;
  t.field("amoText", &PlayerHealth::amoText)
      .field("textScore", &PlayerHealth::textScore)
      .field("distanceText", &PlayerHealth::distanceText)
      .field("headshotText", &PlayerHealth::headshotText)
      .field("missionChecker", &PlayerHealth::missionChecker, Access::Private)
      .field("imageScript", &PlayerHealth::imageScript)
      .field("playerHealth", &PlayerHealth::playerHealth)
      .field("playerDistance", &PlayerHealth::playerDistance, Access::Private)
      .field("playerKill", &PlayerHealth::playerKill, Access::Private)
      .field("headshotAmount", &PlayerHealth::headshotAmount, Access::Private)
      .field("m4aiSprite", &PlayerHealth::m4aiSprite)
      .field("isDead", &PlayerHealth::isDead)
      .field("isClearAll", &PlayerHealth::isClearAll)
      .field("imgDimScreen", &PlayerHealth::imgDimScreen)
      .field("gameOver", &PlayerHealth::gameOver)
      .field("allRawImg", &PlayerHealth::allRawImg, Access::Private)
      .field("imgMarkDone", &PlayerHealth::imgMarkDone, Access::Private)
      .field("allTextReport", &PlayerHealth::allTextReport, Access::Private)
      .field("isHighScores", &PlayerHealth::isHighScores, Access::Private)
      .field("textLoading", &PlayerHealth::textLoading)
      .field("isShowLoading", &PlayerHealth::isShowLoading)
      .field("hurtAudio", &PlayerHealth::hurtAudio)
      .field("deathClip", &PlayerHealth::deathClip)
      .field("biteAudio", &PlayerHealth::biteAudio)
      .op("TakeDamage", &PlayerHealth::TakeDamage)
      .op("UpdateKilled", &PlayerHealth::UpdateKilled)
      .op("UpdateHeadShot", &PlayerHealth::UpdateHeadShot)
      .op("UpdateAmunition", &PlayerHealth::UpdateAmunition)
      .op("ShowAmunition", &PlayerHealth::ShowAmunition)
      .op("UpdateWeaponDisplay", &PlayerHealth::UpdateWeaponDisplay)
      .op("UpdateDistance", &PlayerHealth::UpdateDistance)
      .op("UpdateStatusMission", &PlayerHealth::UpdateStatusMission)
      .op("ShowUIGameOver", &PlayerHealth::ShowUIGameOver)
      .op("SaveGame", &PlayerHealth::SaveGame)
      .op("ShowReportUI", &PlayerHealth::ShowReportUI)
      .op("ShowUILoading", &PlayerHealth::ShowUILoading)
      .op("HideUIGameOver", &PlayerHealth::HideUIGameOver)
      .op("GameDataChecker", &PlayerHealth::GameDataChecker)
      .validate(checkSceneData);
}

}  // namespace game
