#pragma once
// An explosive gas tank: shots and blasts count its health down; at 0 or less it is replaced by an
// explosion. A tank explodes at most once: from that moment it ignores every further hit, also those
// of other blasts whose damage passes run in the same frame, before its removal takes effect.
#include <memory>

#include "engine/core/component.h"

namespace engine {
class ObjectTemplate;
}

namespace game {

class GasTankHealth : public engine::Component {
  SHAMBLE_COMPONENT(GasTankHealth)

 public:
  std::shared_ptr<const engine::ObjectTemplate> explosion;  ///< carries an ExplosionTimer

  void TakeDamageShoot(int damage);
  bool hasExploded() const { return exploded; }

  static constexpr int kStartHealth = 50;

 protected:
  void start() override;

 private:
  void explode();
  int gasHealth = 0;
  bool exploded = false;
};

}  // namespace game
