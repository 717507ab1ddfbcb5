#pragma once
// Placing interface rectangles on the screen.
//
// A canvas is laid out for a reference resolution (1280 x 720 unless it says otherwise) and scaled to
// the real screen by one factor: 2^lerp(log2(screenW / refW), log2(screenH / refH), match), where
// match 0 follows the width, 1 the height and 0.5 (the default) both equally. At 1280 x 720 the factor
// is 1; at 2560 x 1440 it is 2.
//
// Each widget is placed inside its parent's rectangle (the screen for a widget right under a canvas):
// its anchors pick a span of the parent (0 to 1 across, 0 to 1 down; anchorMin = anchorMax picks a
// point), `size` (reference pixels, scaled) is added to the span's size, and the rectangle's centre
// sits at the span's centre moved by `anchoredPosition` (reference pixels, scaled, y down). So a
// widget with both anchors at (0.5, 0.5), position (0, 0) and size (200, 80) is a 200 x 80 box in the
// middle of its parent, and one with anchors (0, 0) to (1, 1) and size (0, 0) covers its parent.
//
// All rectangles here are screen pixels of the game picture, origin top-left, y down.
#include "engine/core/math.h"

namespace engine::ui {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  ///< top-left corner and size, pixels
  constexpr bool operator==(const ScreenRect&) const = default;
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  /// Edges count as inside on the top and left, outside on the bottom and right.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct RectPlacement {
  Vec2 anchorMin{0.5f, 0.5f};  ///< fractions of the parent, [0, 1], x across, y down
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;  ///< reference pixels from the anchors' centre to the rectangle's, y down
  Vec2 size{100, 100};    ///< reference pixels added to the anchors' span
};

/// The canvas's scale factor for a screen; a non-positive size reads as the reference itself.
float canvasScale(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

/// The widget's rectangle inside `parent`, with the canvas's `scale`. Negative sizes collapse to 0.
ScreenRect placeRect(const ScreenRect& parent, const RectPlacement& placement, float scale);

}  // namespace engine::ui
