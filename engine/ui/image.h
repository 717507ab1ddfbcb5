#pragma once
// A picture: a sprite stretched over the widget's rectangle, tinted by its colour (a plain
// rectangle of that colour without a sprite).
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_assets.h"

namespace engine {

class Image : public Graphic {
  SHAMBLE_COMPONENT(Image)

 public:
  std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
