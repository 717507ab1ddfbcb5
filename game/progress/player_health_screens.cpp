// The end-of-run screens: the game-over dim, the report with its marks, and the loading screen.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/progress/level_record.h"
#include "game/progress/mission_checker.h"
#include "game/progress/player_health.h"
#include "game/save/game_data.h"

namespace game {

namespace {
constexpr float kDimFade = 2.5f;
constexpr float kReportFade = 0.5f;
constexpr float kMarkBlink = 0.5f;     // high-score marks blink between alpha 0 and this, on unscaled time
constexpr float kLoadingBlink = 1.0f;  // the loading text blinks between 0 and this, on game time
// Report labels 0 to 2 carry the run's values, 3 to 5 fixed captions, the last three the high-score
// marks for kills, headshots and distance.
constexpr size_t kHighScoreMarks = 3;
constexpr size_t kFirstMark = 6;

void hide(engine::Graphic& g, bool fade) {
  g.object().setActive(false);
  if (fade) g.crossFadeAlpha(0, 0, true);
}

void withAlpha(engine::Graphic& g, float alpha) {
  engine::Color c = g.color;
  c.a = alpha;
  g.color = c;
}
}  // namespace

void PlayerHealth::collectReportParts() {
  allRawImg.clear();
  imgMarkDone.clear();
  allTextReport.clear();
  if (!gameOver) return;
  gameOver->setActive(true);  // so that everything beneath it is found
  for (auto* raw : gameOver->getComponentsInChildren<engine::RawImage>()) allRawImg.emplace_back(raw);
  for (auto* img : gameOver->getComponentsInChildren<engine::Image>()) imgMarkDone.emplace_back(img);
  for (auto* text : gameOver->getComponentsInChildren<engine::Text>()) allTextReport.emplace_back(text);
}

void PlayerHealth::HideUIGameOver() {
  if (imgDimScreen) hide(*imgDimScreen, true);
  for (auto& raw : allRawImg)
    if (raw) hide(*raw, true);
  // The high-score marks are not faded: the report sets their alpha itself.
  const size_t count = allTextReport.size();
  for (size_t i = 0; i < count; ++i)
    if (allTextReport[i]) hide(*allTextReport[i], i + kHighScoreMarks < count);
  for (auto& img : imgMarkDone)
    if (img) hide(*img, true);
}

void PlayerHealth::ShowUIGameOver() {
  if (!imgDimScreen) return;
  imgDimScreen->object().setActive(true);
  // Restarted every frame from where it stands, so the dim closes in over about 2.5 s.
  imgDimScreen->crossFadeAlpha(1, kDimFade, true);
}

void PlayerHealth::ShowReportUI() {
  for (auto& raw : allRawImg) {
    if (!raw) continue;
    raw->object().setActive(true);
    raw->crossFadeAlpha(1, kReportFade, true);
  }

  // Both marks read the same clock, so they blink in step, also while the game is paused.
  const float blink = engine::pingPong(float(world().time().unscaledTime), kMarkBlink);
  const size_t count = allTextReport.size();
  for (size_t i = 0; i < count; ++i) {
    engine::Text* text = allTextReport[i].get();
    if (!text) continue;
    if (i + kHighScoreMarks < count) {
      text->object().setActive(true);
      text->crossFadeAlpha(1, kReportFade, true);
    } else {
      const size_t mark = i - kFirstMark;
      text->object().setActive(i >= kFirstMark && mark < isHighScores.size() && isHighScores[mark]);
      withAlpha(*text, blink);
    }
  }

  const int values[] = {playerDistance, playerKill, headshotAmount};
  for (size_t i = 0; i < 3 && i < count; ++i)
    if (allTextReport[i]) allTextReport[i]->text = std::to_string(values[i]);

  // Mark i stands for status slot i + 1; the run record shares the level record's slots, so earlier
  // runs' missions show too.
  const GameData* run = missionChecker ? missionChecker->data.get() : nullptr;
  for (size_t i = 0; i < imgMarkDone.size(); ++i) {
    engine::Image* img = imgMarkDone[i].get();
    if (!img) continue;
    img->object().setActive(run && statusSlot(*run, int(i) + 1));
    img->crossFadeAlpha(1, kReportFade, true);
  }
}

void PlayerHealth::ShowUILoading() {
  engine::AudioListener::volume = 0;  // all game sound falls silent
  if (!textLoading) {
    isShowLoading = true;
    return;
  }
  if (!isShowLoading)
    if (engine::Transform* screen = textLoading->transform().parent()) screen->object().setActive(true);
  withAlpha(*textLoading, engine::pingPong(float(world().time().time), kLoadingBlink));
  isShowLoading = true;
}

}  // namespace game
