/*
 * Places a picture of a given shape in a window and moves window points into its pixels.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

Rect fitPicture(int width, int height, float aspect) {
  if (width <= 0 || height <= 0 || aspect <= 0) return {0, 0, 0, 0};
  float w = static_cast<float>(width), h = static_cast<float>(height);
  float pw = w, ph = std::round(w / aspect);
  // At 16:9 a 1280 x 600 window would need 720 rows, so height becomes 600, width 1067 and x 106.
  if (ph > h) ph = h, pw = std::round(h * aspect);
  return {std::floor((w - pw) * 0.5f), std::floor((h - ph) * 0.5f), pw, ph};
}

float windowPictureAspect(int width, int height) {
  if (width <= 0 || height <= 0) return kPictureAspect;
  return std::clamp(float(width) / float(height), kNarrowestAspect, kWidestAspect);
}

Vec2 windowToPicture(Vec2 point, const Rect& picture) {
  return {point.x - picture.x, point.y - picture.y};
}

}  // namespace engine::render
