#pragma once
// A pulsing red arrow at the side of the screen while an awake enemy is closing on the player from
// beyond that edge of the picture (a zombie coming up behind, or ahead, out of view), no further beyond
// it than `reach`: a bite from behind is seen coming. Presentation only: it reads
// where the enemies and the player are and changes nothing of either.
//
// Scene data: `playerHealth` (the player it warns); `left` and `right`, the arrows at those edges of the
// screen, switched on while they warn.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Image;
struct FieldInfo;
}  // namespace engine

namespace game {

class PlayerHealth;

class EdgeWarning : public engine::Component {
  SHAMBLE_COMPONENT(EdgeWarning)

 public:
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::Image> left;
  engine::Ref<engine::Image> right;
  float reach = 6;            ///< world units beyond the picture's edge an enemy is warned of; > 0
  float closing = 0.3f;       ///< units a second an enemy must be coming on at to be warned of; >= 0
  float hold = 0.25f;         ///< seconds of game time an arrow stays after its enemy stops closing; >= 0
  float pulseRate = 2.5f;     ///< pulses a second; > 0
  float pulseGrowth = 0.12f;  ///< how much larger the arrow is at a pulse's height, 0 to 1

  /// Whether the arrow at the left (`side` -1) or the right (1) edge shows now.
  bool warns(int side) const;

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  struct Tracked {
    engine::Ref<engine::SceneObject> enemy;
    float gap;  // its distance from the player along the street, last frame
  };
  // An enemy under "Game", with the fields that tell whether it is awake.
  struct Candidate {
    engine::Ref<engine::Component> enemy;
    const engine::FieldInfo* dead;
    const engine::FieldInfo* began;
  };
  void show(engine::Image* arrow, engine::Vec2 baseSize, bool on, double now) const;
  /// The enemies under "Game", found again only when the world's structure has changed.
  const std::vector<Candidate>& enemies();

  std::vector<Candidate> candidates;
  std::uint64_t candidatesVersion = ~std::uint64_t(0);
  std::vector<Tracked> tracked;
  double lastTime = -1;
  double warnedAt[2] = {-1e9, -1e9};  // game time each side last had a closing enemy
  double shownSince[2] = {0, 0};      // when each arrow came on, so that it pulses from its start
  bool shown[2] = {false, false};
  engine::Vec2 leftSize, rightSize;
};

}  // namespace game
