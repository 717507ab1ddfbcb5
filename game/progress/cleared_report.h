#pragma once
// A cleared street's report: once the helicopter has taken the player (PlayerHealth::isClearAll), the
// report panel wears the level's cleared title instead of its plain one, and the button that carries
// this component, the way on to the next chapter, shows with the report: it follows the panel's fade
// and the report's other buttons move aside by `room` to make space for it. The report's nine labels
// and its marks stay as they are: the button lives beside the panel, not under it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace game {

class PlayerHealth;

class ClearedReport : public engine::Component {
  SHAMBLE_COMPONENT(ClearedReport)

 public:
  engine::Ref<PlayerHealth> playerHealth;               ///< empty: the one on the object tagged "Player"
  engine::Ref<engine::RawImage> panel;                  ///< the report panel, retitled once cleared
  std::shared_ptr<const engine::Texture> clearedTitle;  ///< its picture for a cleared street
  bool nextChapter = true;                              ///< false on the last street: no button
  std::vector<engine::Ref<engine::RawImage>> makeRoom;  ///< the report's buttons that move aside
  float room = 90;                                      ///< how far left they move (reference pixels)

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  bool moved_ = false;
};

}  // namespace game
