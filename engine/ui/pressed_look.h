#pragma once
// How a button looks while a finger holds it: on the object of an Image (or RawImage) that takes
// touches, a PressedLook draws it with another picture, a tint and a size of its own from the press
// until the finger lifts (wherever the finger has gone meanwhile), as a phone's controls answer a thumb.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_assets.h"

namespace engine {

class PressedLook : public Component {
  SHAMBLE_COMPONENT(PressedLook)

 public:
  std::shared_ptr<const Sprite> pressedSprite;  ///< drawn instead while pressed; none keeps the widget's own
  Color pressedColor{1, 1, 1, 1};               ///< multiplies the widget's colour while pressed
  float pressedScale = 1;                       ///< the drawn size against the widget's rectangle; > 0

  /// A finger's press on the widget is held now.
  bool pressed() const;
};

}  // namespace engine
