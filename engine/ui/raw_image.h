#pragma once
// A texture image: a texture stretched over the widget's rectangle, tinted by its colour (a plain
// rectangle of that colour without a texture).
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_assets.h"

namespace engine {

class RawImage : public Graphic {
  SHAMBLE_COMPONENT(RawImage)

 public:
  std::shared_ptr<const Texture> texture;
};

}  // namespace engine
