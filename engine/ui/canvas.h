#pragma once
// The root of an on-screen interface: every widget beneath a canvas is laid out on the screen and
// drawn over the 3D picture. A canvas spans the whole screen and scales its widgets from its
// reference resolution (see rect_layout.h).
#include "engine/core/component.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas : public Component {
  SHAMBLE_COMPONENT(Canvas)

 public:
  Vec2 referenceResolution{1280, 720};  ///< pixels the content was laid out for
  float matchWidthOrHeight = 0.5f;      ///< 0 follows the screen's width, 1 its height
  int sortingOrder = 0;                 ///< higher canvases draw on top (and are touched first)

  /// The factor from reference pixels to screen pixels on the current screen.
  float scaleFactor() const;
  /// The whole screen.
  ui::ScreenRect screenRect() const;
  /// The current app's screen in pixels (1280 x 720 without an app).
  Vec2 screenSize() const;
};

}  // namespace engine
