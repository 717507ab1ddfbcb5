/*
 * Plays the one-time effects of the first hit on a head zone: a splash that stays in the world for
 * a second, and blood parented to the head. The flag and the tag change at the end of
 * TakeHeadShoot then close the zone, and the validator asks for both templates and the "Head" tag.
 */
#include "game/combat/head_shoot.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

// The splash is short; the head blood stays with the head.
constexpr double kSplashLifetime = 1;
constexpr float kHeadBloodTurn = -90;

void HeadShoot::TakeHeadShoot() {
  // The flag, not the tag, stops a repeated call, so no second set of blood is made.
  if (hasHeadshoot) return;
  engine::Transform& head = transform();
  engine::SceneObject* splash = nullptr;
  // The root is tested as well because the splash takes its rotation from it, not from the head.
  if (splashBlood && splashBlood->root)
    splash = world().instantiate(*splashBlood, head.position(), splashBlood->root->transform().rotation());
  engine::SceneObject* blood =
      headBlood ? world().instantiate(*headBlood, head.position(), head.rotation()) : nullptr;
  if (blood) {
    engine::Transform& b = blood->transform();
    // Multiplied on the right, the turn is about the blood's own right axis rather than the
    // world's.
    b.setRotation(b.rotation() * engine::Quat::angleAxis(kHeadBloodTurn, engine::Vec3::right()));
    b.setParent(&head, true);
  }
  if (splash) world().destroy(splash, kSplashLifetime);
  hasHeadshoot = true;
  object().setTag("Untagged");  // from now on an ordinary zone: no more headshots here
}

void HeadShoot::reflect(engine::TypeBuilder<HeadShoot>& t) {
  t.field("hasHeadshoot", &HeadShoot::hasHeadshoot, engine::Access::Private)
      .field("headBlood", &HeadShoot::headBlood)
      .field("splashBlood", &HeadShoot::splashBlood)
      .op("TakeHeadShoot", &HeadShoot::TakeHeadShoot)
      .validate([](const HeadShoot& h, const engine::Problems& report) {
        if (!h.headBlood) report("headBlood", "must name the blood that stays on the head");
        if (!h.splashBlood) report("splashBlood", "must name the splash of the first hit");
        if (!h.object().compareTag("Head")) report("", "a head zone's object is tagged \"Head\"");
      });
}

}  // namespace game
