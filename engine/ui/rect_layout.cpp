/*
 * Computes the canvas scale and widget rectangles from their arguments alone, with no state.
 */
#include "engine/ui/rect_layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float canvasScale(Vec2 screen, Vec2 reference, float matchWidthOrHeight) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // In logarithms opposite ratios cancel: double width and half height give 1 and -1, so a match
  // of 0.5 yields scale 1, where averaging the ratios would give 1.25.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

ScreenRect placeRect(const ScreenRect& parent, const RectPlacement& placement, float scale) {
  float x0 = parent.x + parent.w * placement.anchorMin.x, x1 = parent.x + parent.w * placement.anchorMax.x;
  float y0 = parent.y + parent.h * placement.anchorMin.y, y1 = parent.y + parent.h * placement.anchorMax.y;
  // Clamped before the corner is derived, so a collapsed rectangle still sits on its centre.
  float w = std::max(0.0f, (x1 - x0) + placement.size.x * scale);
  float h = std::max(0.0f, (y1 - y0) + placement.size.y * scale);
  float cx = (x0 + x1) / 2 + placement.anchoredPosition.x * scale;
  float cy = (y0 + y1) / 2 + placement.anchoredPosition.y * scale;
  return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace engine::ui
