#include "game/progress/edge_warning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/camera.h"
#include "engine/ui/image.h"
#include "game/progress/player_health.h"

namespace game {
namespace {

constexpr float kChestHeight = 1;  // where on an enemy the picture's edge is judged

}  // namespace

const std::vector<EdgeWarning::Candidate>& EdgeWarning::enemies() {
  if (candidatesVersion == world().structureVersion()) return candidates;
  candidatesVersion = world().structureVersion();
  candidates.clear();
  // An enemy is a component that takes shots and has `isDead` and `began`. The enemies stand under
  // "Game", or in a group there (a street's "Monster4s", a spawner's): a few levels down, never deep
  // inside a body.
  auto enemyOn = [&](engine::SceneObject& o) -> bool {
    for (const auto& comp : o.components()) {
      const engine::TypeInfo& type = comp->typeInfo();
      const engine::FieldInfo* dead = type.field("isDead");
      const engine::FieldInfo* began = type.field("began");
      if (!type.op("TakeDamageShoot") || !dead || !began) continue;
      candidates.push_back({engine::Ref<engine::Component>(comp.get()), dead, began});
      return true;
    }
    return false;
  };
  auto under = [&](auto& self, engine::Transform& parent, int depth) -> void {
    for (int i = 0; i < parent.childCount(); ++i) {
      engine::Transform* c = parent.child(i);
      if (enemyOn(c->object()) || depth <= 1) continue;
      self(self, *c, depth - 1);
    }
  };
  if (engine::SceneObject* game = world().findWithTag("Game")) under(under, game->transform(), 3);
  return candidates;
}

void EdgeWarning::start() {
  if (engine::Image* l = left.get()) leftSize = l->size;
  if (engine::Image* r = right.get()) rightSize = r->size;
  show(left.get(), leftSize, false, 0);
  show(right.get(), rightSize, false, 0);
}

bool EdgeWarning::warns(int side) const {
  return side < 0 ? shown[0] : side > 0 ? shown[1] : false;
}

void EdgeWarning::show(engine::Image* arrow, engine::Vec2 baseSize, bool on, double since) const {
  if (!arrow) return;
  arrow->setEnabled(on);
  if (!on) return;
  // A beat: brightest and largest at its start, then a fade to two-thirds and back.
  const double t = world().time().time - since;
  const float beat = 0.5f + 0.5f * float(std::cos(2 * engine::kPi * pulseRate * t));
  arrow->color.a = 0.6f + 0.4f * beat;
  arrow->size = baseSize * (1 + pulseGrowth * beat);
}

void EdgeWarning::lateUpdate() {
  const PlayerHealth* health = playerHealth.get();
  engine::Camera* camera = engine::Camera::main(world());
  const double now = world().time().time;
  const double dt = lastTime < 0 ? 0 : now - lastTime;
  lastTime = now;
  std::vector<Tracked> seen;
  if (health && camera && health->playerHealth > 0) {
    const engine::Vec3 me = health->transform().position();
    const engine::Vec3 across = camera->transform().right();
    const float width = float(camera->pixelWidth()), height = float(std::max(camera->pixelHeight(), 1));
    // An enemy closing from out of the picture lights its side: one that is awake and alive (woken,
    // not dead, its behaviour running).
    for (const Candidate& cand : enemies()) {
      engine::Component* e = cand.enemy.get();
      if (!e || e->object().isBeingDestroyed() || !e->isActiveAndEnabled() || cand.dead->get(e) == true ||
          !(cand.began->get(e) == true))
        continue;
      engine::SceneObject& o = e->object();
      const engine::Vec3 at = o.transform().position();
      const float gap = std::abs(engine::dot(at - me, across));
      // Off the picture, its middle beyond an edge, and no further beyond it than `reach`.
      const engine::Vec3 p = camera->worldToScreenPoint(at + engine::Vec3{0, kChestHeight, 0});
      if (p.z <= camera->nearPlane) continue;
      const bool offLeft = p.x < 0;
      const bool offRight = p.x > width;
      const float unitsPerPixel = 2 * std::tan(camera->fieldOfView * 0.5f * engine::kDeg2Rad) * p.z / height;
      if ((offLeft ? -p.x : p.x - width) * unitsPerPixel > reach) continue;
      seen.push_back({engine::Ref<engine::SceneObject>(&o), gap});
      if ((!offLeft && !offRight) || dt <= 0) continue;
      // Closing: nearer than a frame ago by at least `closing` units a second.
      auto before =
          std::find_if(tracked.begin(), tracked.end(), [&](const Tracked& k) { return k.enemy.get() == &o; });
      if (before != tracked.end() && (before->gap - gap) / float(dt) >= closing)
        warnedAt[offLeft ? 0 : 1] = now;
    }
  }
  tracked = std::move(seen);
  for (int s = 0; s < 2; ++s) {
    const bool on = health && health->playerHealth > 0 && now - warnedAt[s] <= hold;
    if (on && !shown[s]) shownSince[s] = now;
    shown[s] = on;
  }
  show(left.get(), leftSize, shown[0], shownSince[0]);
  show(right.get(), rightSize, shown[1], shownSince[1]);
}

void EdgeWarning::reflect(engine::TypeBuilder<EdgeWarning>& t) {
  t.field("playerHealth", &EdgeWarning::playerHealth)
      .field("left", &EdgeWarning::left)
      .field("right", &EdgeWarning::right)
      .field("reach", &EdgeWarning::reach)
      .field("closing", &EdgeWarning::closing)
      .field("hold", &EdgeWarning::hold)
      .field("pulseRate", &EdgeWarning::pulseRate)
      .field("pulseGrowth", &EdgeWarning::pulseGrowth)
      .property("warnsLeft", [](const EdgeWarning& w) { return w.warns(-1); })
      .property("warnsRight", [](const EdgeWarning& w) { return w.warns(1); })
      .validate([](const EdgeWarning& w, const engine::Problems& report) {
        if (!w.playerHealth) report("playerHealth", "must be set");
        if (!w.left && !w.right) report("left", "an arrow at one edge at least must be set");
        if (!(w.reach > 0)) report("reach", "must be more than 0");
        if (!(w.closing >= 0)) report("closing", "must be 0 or more");
        if (!(w.hold >= 0)) report("hold", "must be 0 or more");
        if (!(w.pulseRate > 0)) report("pulseRate", "must be more than 0");
        if (!(w.pulseGrowth >= 0 && w.pulseGrowth <= 1)) report("pulseGrowth", "must lie in [0, 1]");
      });
}

}  // namespace game
