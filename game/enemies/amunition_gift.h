#pragma once
// AmunitionGift: the pickup a dead enemy may leave. It draws a weapon from its list and 30 to 90
// bullets when it appears, and hands them to the player once: when a touch (a mouse release, off
// the phone) first lands on a collider tagged "Gift", or when the player's feet or body walk into
// it. Its model and box go at once, the object a second later, letting the pickup sound play.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace game {

class AmunitionGift : public engine::Component {
  SHAMBLE_COMPONENT(AmunitionGift)

 public:
  std::vector<int> weaponList;  // the WeaponIds it may hold; at least one

 private:
  int16_t giftCount = 0;  // bullets, drawn on start
  int16_t giftId = 0;     // index into weaponList, drawn on start

 public:
  bool isGiven = false;
  bool isAndroid = false;  // touches instead of the mouse; true on the phone

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void SendGift();
};

}  // namespace game
