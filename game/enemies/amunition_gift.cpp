/*
 * Draws a weapon and a bullet count when the pickup starts, then waits for a touch, a mouse
 * release or the player's feet or body. Both update and onTriggerEnter end in SendGift, which
 * hands over the ammunition, plays the sound, strips the model and box and schedules the object's
 * removal. The object lives on for a second after that, and isGiven keeps it from giving again in
 * that time.
 */
#include "game/enemies/amunition_gift.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/player/player_controll.h"

namespace game {

namespace {
constexpr int kLeastBullets = 30, kMostBullets = 90;
constexpr float kTouchRange = 100;
constexpr double kRemovalDelay = 1;  // the pickup sound plays on

/// Whether the main camera's ray through a screen point first meets a collider tagged "Gift".
bool firstHitIsGift(engine::World& world, engine::Vec2 screenPoint) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  engine::RaycastHit hit;
  // The ray ends after 100 units, and a nearer collider without the tag hides a gift behind it.
  if (!engine::Physics::raycast(world, camera->screenPointToRay(screenPoint), &hit, kTouchRange))
    return false;
  engine::Collider* struck = hit.collider.get();
  return struck && struck->compareTag("Gift");
}
}  // namespace

void AmunitionGift::start() {
  engine::App& app = engine::App::current();
  // The draw is an index, not a weapon id: a list of three gives 0, 1 or 2. An empty list leaves
  // 0, which the bounds test in SendGift rejects.
  giftId = weaponList.empty() ? 0 : int16_t(app.random().range(0, int(weaponList.size())));
  // The upper end of the range is exclusive, so the + 1 lets 90 itself be drawn.
  giftCount = int16_t(app.random().range(kLeastBullets, kMostBullets + 1));
  // The flag is only raised here, so a value of true set beforehand is kept on other platforms.
  if (app.isAndroid()) isAndroid = true;
}

void AmunitionGift::update() {
  // Any gift's collider will do: every gift present runs this test, so one touch collects them all.
  if (isAndroid) {
    int count = engine::Input::touchCount();
    if (count == 0) return;
    // Only the last touch in the list counts: with two fingers down, that is index 1.
    engine::Touch touch = engine::Input::getTouch(count - 1);
    if (touch.phase != engine::TouchPhase::Began) return;
    if (firstHitIsGift(world(), touch.position)) SendGift();
    return;
  }
  if (!engine::Input::getMouseButtonUp(0)) return;
  if (firstHitIsGift(world(), engine::Input::mousePosition())) SendGift();
}

void AmunitionGift::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("PlayerFoot") || other.compareTag("PlayerBody")) SendGift();
}

void AmunitionGift::SendGift() {
  if (isGiven) return;
  engine::World& w = world();
  // Without a player or its controller no ammunition is handed over, but the pickup is still used
  // up.
  if (engine::SceneObject* player = w.findWithTag("Player"))
    if (auto* controll = player->getComponent<PlayerControll>())
      if (giftId >= 0 && size_t(giftId) < weaponList.size())
        controll->GiftAmunition(weaponList[giftId], giftCount);
  if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
  std::vector<engine::SceneObject*> model;
  // The children are gathered before any is destroyed, so that removal cannot shift the indices
  // during the walk.
  for (int i = 0; i < transform().childCount(); ++i) model.push_back(&transform().child(i)->object());
  for (engine::SceneObject* part : model) w.destroy(part);
  if (auto* box = getComponent<engine::BoxCollider>()) w.destroy(box);
  w.destroy(&object(), kRemovalDelay);
  isGiven = true;
}

void AmunitionGift::reflect(engine::TypeBuilder<AmunitionGift>& t) {
  using engine::Access;
  t.field("weaponList", &AmunitionGift::weaponList)
      .field("giftCount", &AmunitionGift::giftCount, Access::Private)
      .field("giftId", &AmunitionGift::giftId, Access::Private)
      .field("isGiven", &AmunitionGift::isGiven)
      .field("isAndroid", &AmunitionGift::isAndroid)
      .op("SendGift", &AmunitionGift::SendGift)
      .validate([](const AmunitionGift& g, const engine::Problems& report) {
        if (g.weaponList.empty()) report("weaponList", "must list at least one weapon");
        for (int id : g.weaponList)
          if (id < 0 || id > 12)
            report("weaponList", "holds " + std::to_string(id) + ", not a weapon (0 to 12)");
        if (!g.getComponent<engine::BoxCollider>()) report("", "a gift's object needs its BoxCollider");
        if (!g.getComponent<engine::AudioSource>())
          report("", "a gift's object needs an AudioSource for its pickup");
      });
}

}  // namespace game
