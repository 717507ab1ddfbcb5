/*
 * Polls the player's health and the report panel every frame and sets the panel's title and its
 * own button from them, so nothing has to notify it. start must run first: it looks up the health
 * if none was set and hides the button. From then on lateUpdate alone decides whether the button
 * shows.
 */
#include "game/progress/cleared_report.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/progress/player_health.h"

namespace game {

void ClearedReport::start() {
  if (!playerHealth)
    if (engine::SceneObject* player = world().findWithTag("Player"))
      playerHealth = player->getComponent<PlayerHealth>();
  if (auto* button = getComponent<engine::RawImage>()) {
    button->setEnabled(false);
    button->raycastTarget = false;
  }
}

void ClearedReport::lateUpdate() {
  const bool cleared = playerHealth && playerHealth->isClearAll;
  engine::RawImage* report = panel.get();
  if (cleared && report && clearedTitle) report->texture = clearedTitle;

  engine::RawImage* button = getComponent<engine::RawImage>();
  if (!button) return;
  // Tested afresh each frame, so the button goes again as soon as the report hides or its alpha
  // reaches 0.
  const bool shown = cleared && nextChapter && report && report->isShown() && report->alpha() > 0;
  button->setEnabled(shown);
  button->raycastTarget = shown;
  if (!shown) return;
  button->crossFadeAlpha(report->alpha(), 0, true);
  // The shift is relative and must happen once: with room at 90, a second pass would leave the
  // buttons 180 to the left.
  if (!moved_) {
    for (const auto& other : makeRoom)
      if (engine::RawImage* g = other.get()) g->anchoredPosition.x -= room;
    moved_ = true;
  }
}

void ClearedReport::reflect(engine::TypeBuilder<ClearedReport>& t) {
  t.field("playerHealth", &ClearedReport::playerHealth)
      .field("panel", &ClearedReport::panel)
      .field("clearedTitle", &ClearedReport::clearedTitle)
      .field("nextChapter", &ClearedReport::nextChapter)
      .field("makeRoom", &ClearedReport::makeRoom)
      .field("room", &ClearedReport::room)
      .field("moved", &ClearedReport::moved_, engine::Access::Private)
      .validate([](const ClearedReport& c, const engine::Problems& report) {
        // playerHealth is not demanded here, because start can find it by tag.
        if (!c.panel) report("panel", "must name the report panel's RawImage");
        if (!c.clearedTitle) report("clearedTitle", "must name the cleared report's title picture");
        if (!c.object().getComponent<engine::RawImage>())
          report("", "the next-chapter button needs a RawImage on its object");
      });
}

}  // namespace game
