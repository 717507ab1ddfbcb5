#pragma once
// Fitting the game's fixed-shape picture into a window of any shape.
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine::render {

constexpr float kPictureAspect = 16.0f / 9.0f;
/// The shapes a picture may take: from a tablet's 4:3 to the widest phones' 21:9.
constexpr float kNarrowestAspect = 4.0f / 3.0f, kWidestAspect = 21.0f / 9.0f;

/// The shape of the game's picture in a `width` x `height` window: the window's own, as a phone's
/// screen is filled edge to edge, within 4:3 to 21:9 (bars beyond). 16:9 for an empty window.
float windowPictureAspect(int width, int height);

/// The largest rectangle of `aspect` (width / height) centred in a `width` x `height` area, in whole
/// pixels, top-left origin. Bars fill the rest.
Rect fitPicture(int width, int height, float aspect = kPictureAspect);

/// A point of the window (top-left origin) in the picture's pixels; points in the bars fall
/// outside [0, picture size).
Vec2 windowToPicture(Vec2 point, const Rect& picture);

}  // namespace engine::render
