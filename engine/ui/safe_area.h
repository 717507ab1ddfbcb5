#pragma once
// Keeps interface clear of a phone's notch, rounded corners and system bars. An object carrying a
// SafeArea is placed, and places what is below it, in its parent's rectangle with the screen's unsafe
// edges (the app's safe-area insets, which the host reports) taken off wherever they reach into it; each
// edge can be left out. It goes on a widget (a button, a HUD count) or on a group without a rectangle
// of its own. Full-screen pictures (a dim, a backdrop) go without, so a phone's insets push the controls
// and counts inward while the pictures still cover the whole screen; a desktop window has no insets.
#include "engine/core/component.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class SafeArea : public Component {
  SHAMBLE_COMPONENT(SafeArea)

 public:
  bool left = true, top = true, right = true, bottom = true;  ///< which edges keep clear

  /// `parent` (screen pixels) less the unsafe edges that reach into it.
  ui::ScreenRect inset(const ui::ScreenRect& parent) const;
};

}  // namespace engine
