/*
 * Compares the player's current health with the value captured at start and lays two images out to
 * match. The fill follows the health at once and takes its colour from it, while the trail holds
 * its old end for a delay after the last loss and then drains towards the fill. `start` must
 * capture the starting health before any share is meaningful, and it ends by running `lateUpdate`
 * once so that the images begin in step.
 */
#include "game/progress/health_bar.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/progress/player_health.h"

namespace game {
namespace {

engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
  return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
          engine::lerp(a.a, b.a, t)};
}

// From the frame's left edge to `share` of it, `padding` inside its edges.
void span(engine::Image& bar, float share, float padding) {
  bar.anchorMin = {0, 0};
  bar.anchorMax = {share, 1};
  bar.anchoredPosition = {0, 0};
  // With the anchors stretched, size is relative to the anchored span: padding 4 makes the bar 8
  // smaller each way.
  bar.size = {-2 * padding, -2 * padding};
  bar.setEnabled(share > 0);
}

}  // namespace

float HealthBar::share() const {
  const PlayerHealth* h = playerHealth.get();
  // Without a player or a positive starting health the bar reads full, which also avoids dividing
  // by zero.
  if (!h || startHealth <= 0) return 1;
  return std::clamp(h->playerHealth / startHealth, 0.f, 1.f);
}

void HealthBar::start() {
  if (const PlayerHealth* h = playerHealth.get()) startHealth = h->playerHealth;
  // Equal shares here keep the first update from seeing a loss.
  lastShare = trailShare = share();
  lateUpdate();
}

void HealthBar::lateUpdate() {
  const float now = share();
  const double t = world().time().time;
  // Each further loss restarts the delay, so a run of blows drains as one piece.
  if (now < lastShare) lastLoss = t;
  lastShare = now;
  // Healing lifts the trail at once; it never ends short of the fill.
  if (trailShare < now) trailShare = now;
  if (t - lastLoss > trailDelay)
    trailShare = std::max(now, trailShare - trailSpeed * float(world().time().deltaTime));
  if (engine::Image* f = fill.get()) {
    span(*f, now, padding);
    // The image's own alpha outlives the recolouring.
    const float a = f->color.a;
    // With `lowShare` 0.3, a share of 0.4 mixes low and half colours evenly.
    f->color = now <= lowShare ? lowColor
               : now < 0.5f    ? mix(lowColor, halfColor, (now - lowShare) / (0.5f - lowShare))
                               : mix(halfColor, fullColor, (now - 0.5f) / 0.5f);
    f->color.a = a;
  }
  if (engine::Image* pale = trail.get()) span(*pale, trailShare, padding);
}

void HealthBar::reflect(engine::TypeBuilder<HealthBar>& t) {
  t.field("playerHealth", &HealthBar::playerHealth)
      .field("fill", &HealthBar::fill)
      .field("trail", &HealthBar::trail)
      .field("fullColor", &HealthBar::fullColor)
      .field("halfColor", &HealthBar::halfColor)
      .field("lowColor", &HealthBar::lowColor)
      .field("lowShare", &HealthBar::lowShare)
      .field("padding", &HealthBar::padding)
      .field("trailDelay", &HealthBar::trailDelay)
      .field("trailSpeed", &HealthBar::trailSpeed)
      .field("startHealth", &HealthBar::startHealth, engine::Access::Private)
      .field("trailShare", &HealthBar::trailShare, engine::Access::Private)
      .property("share", [](const HealthBar& b) { return b.share(); })
      .validate([](const HealthBar& b, const engine::Problems& report) {
        if (!b.playerHealth) report("playerHealth", "must be set");
        if (!b.fill) report("fill", "must be set");
        // Staying under 0.5 keeps the colour blend's divisor positive; the negated tests also
        // report NaN.
        if (!(b.lowShare >= 0 && b.lowShare < 0.5f)) report("lowShare", "must lie in [0, 0.5)");
        if (!(b.trailDelay >= 0)) report("trailDelay", "must be 0 or more");
        if (!(b.trailSpeed > 0)) report("trailSpeed", "must be more than 0");
      });
}

}  // namespace game
