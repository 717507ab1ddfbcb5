#pragma once
// What every drawn widget has (Text, Image, RawImage): a colour, a rectangle on its canvas, a
// touchable flag and a cross-faded alpha. A widget is drawn and touchable while it is enabled, its
// object active and a Canvas above it (or on its object) enabled; otherwise it only keeps its state.
#include "engine/core/component.h"
#include "engine/ui/cross_fade.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;

class Graphic : public Component {
  SHAMBLE_COMPONENT(Graphic)

 public:
  /// The widget's colour; its alpha multiplies the cross-faded alpha when drawn.
  Color color;
  /// Whether touches and clicks stop at this widget (and reach the Button or PointerEvents on it or
  /// above it). A transparent widget that is touchable still takes touches.
  bool raycastTarget = true;
  // Placement inside the parent widget's rectangle, or the screen (see rect_layout.h).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;  ///< reference pixels, y down
  Vec2 size{100, 100};    ///< reference pixels added to the anchors' span

  /// Moves the cross-faded alpha from where it is now to `alpha` (0 to 1) over `duration` seconds:
  /// of game time, or of unscaled time with `ignoreTimeScale`. A duration of 0 lands at once; a new
  /// fade replaces a running one and starts from the current alpha. Fades go on while the widget is
  /// hidden, disabled or inactive.
  void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  /// The cross-faded alpha, [0, 1] (1 until a fade says otherwise).
  float alpha() const { return fade_.alpha(); }
  bool isFading() const { return fade_.running(); }
  /// The colour drawn: `color` with its alpha multiplied by the cross-faded alpha.
  Color drawnColor() const { return {color.r, color.g, color.b, color.a * fade_.alpha()}; }

  /// The nearest Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;
  /// Where the widget is on the screen (pixels, top-left origin, y down); empty without a canvas.
  ui::ScreenRect screenRect() const;
  ui::RectPlacement placement() const { return {anchorMin, anchorMax, anchoredPosition, size}; }
  /// Drawn now: enabled, active, under an enabled canvas.
  bool isShown() const;

 protected:
  Graphic() = default;

 private:
  friend class UiSystem;
  // Named by content and scenarios.
  void opCrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    crossFadeAlpha(alpha, duration, ignoreTimeScale);
  }
  ui::CrossFade fade_;
};

}  // namespace engine
