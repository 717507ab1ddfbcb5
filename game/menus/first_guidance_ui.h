#pragma once
// The guidance pictures that open a level: the player controller is off while they show; a release
// brings the second picture, another release the third, and a press starts play. It keeps no record:
// the pictures show every time the level starts.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class PlayerControll;

class FirstGuidanceUI : public engine::Component {
  SHAMBLE_COMPONENT(FirstGuidanceUI)

 public:
  engine::Ref<PlayerControll> playerControll;

 private:
  engine::Ref<engine::Image> imageScript;

 public:
  /// The pictures shown after the first (two entries).
  std::vector<std::shared_ptr<const engine::Sprite>> image;

 protected:
  void start() override;
  void update() override;

 private:
  int16_t i = 0;
};

}  // namespace game
