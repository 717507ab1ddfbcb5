/*
 * Turns world-space images and interface widgets into flat UI items, both appended to the one list
 * that is drawn in order. World images are projected by hand through the draw list's camera, so
 * that camera must be set before addWorldImages() runs, and they must be added before the widgets
 * to stay beneath them. Widgets come from the UI system already laid out and are only translated.
 * Both paths get their textures from the shared picture cache by file.
 */
#include "engine/present/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_system.h"

namespace engine::present {
namespace {

using engine::render::HAlign;
using engine::render::VAlign;

// The column is the remainder by three and the row the quotient: anchor 5 gives 5 % 3 = 2, right,
// and 5 / 3 = 1, middle.
void align(engine::TextAnchor anchor, engine::render::UiItem& item) {
  const int a = static_cast<int>(anchor);  // rows of three: upper, middle, lower; left, centre, right
  item.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
  item.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

// Keeps the depth beside the item, since the UI item itself has none to sort by.
struct WorldPicture {
  float depth;
  engine::render::UiItem item;
};

}  // namespace

void addWorldImages(const engine::World& world, PictureCache& pictures, float pictureW, float pictureH,
                    engine::render::DrawList& list) {
  if (!list.hasCamera || pictureW <= 0 || pictureH <= 0) return;
  const engine::render::CameraView& cam = list.camera;
  // The camera's part of the picture, in the UI's pixels (top-left origin, y down).
  const float vx = cam.viewport.x * pictureW, vw = cam.viewport.w * pictureW;
  // The viewport's y counts from the bottom and the UI's from the top, so it is flipped: y = 0.5
  // with h = 0.5 is the upper half and gives vy = 0.
  const float vh = cam.viewport.h * pictureH, vy = (1 - cam.viewport.y - cam.viewport.h) * pictureH;
  if (vw <= 0 || vh <= 0) return;
  // The field of view is vertical. Clamping it keeps the tangent positive and finite, so the
  // divisions below hold.
  const float halfHeight = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * engine::kDeg2Rad);
  const float halfWidth = halfHeight * vw / vh;
  const engine::Quat toCamera = cam.rotation.normalized().inverse();

  std::vector<WorldPicture> found;
  auto add = [&](const engine::Graphic& g, const std::shared_ptr<const engine::Picture>& picture) {
    if (!g.isActiveAndEnabled() || g.canvas()) return;
    const engine::Transform& t = g.object().transform();
    // Depth is measured along the camera's axis, not as straight distance, to match the
    // perspective division.
    const engine::Vec3 c = toCamera * (t.position() - cam.position);
    if (c.z <= cam.nearPlane) return;  // behind the camera or too near to see
    const engine::Vec3 scale = t.lossyScale();
    // With a 60 degree view, a 720 pixel high viewport and a depth of 10, one world unit covers
    // 720 / (2 * 0.577 * 10), about 62 pixels.
    const float pixelsPerUnit = vh / (2 * halfHeight * c.z);
    // A mirrored object has a negative scale; its size is still positive, and a zero scale is
    // dropped.
    const float w = std::abs(scale.x) * pixelsPerUnit, h = std::abs(scale.y) * pixelsPerUnit;
    if (w <= 0 || h <= 0) return;
    const float x = vx + (c.x / (c.z * halfWidth) + 1) * 0.5f * vw;
    const float y = vy + (1 - c.y / (c.z * halfHeight)) * 0.5f * vh;
    engine::render::UiItem item;
    item.rect = {x - w / 2, y - h / 2, w, h};
    item.color = g.drawnColor();
    if (picture) item.texture = pictures.texture(picture->file);
    found.push_back({c.z, std::move(item)});
  };
  for (engine::Component* c : world.findComponents(engine::typeOf<engine::Image>())) {
    const auto& image = static_cast<const engine::Image&>(*c);
    add(image, image.sprite);
  }
  for (engine::Component* c : world.findComponents(engine::typeOf<engine::RawImage>())) {
    const auto& image = static_cast<const engine::RawImage&>(*c);
    add(image, image.texture);
  }
  // Blended in order: the far ones first, so that nearer ones cover them.
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.depth > b.depth; });
  for (WorldPicture& p : found) list.ui.push_back(std::move(p.item));
}

void addUiItems(const engine::World& world, PictureCache& pictures, engine::render::DrawList& list) {
  const engine::UiSystem* ui = world.system<engine::UiSystem>();
  if (!ui) return;
  for (const engine::UiDrawItem& w : ui->drawList(world)) {
    engine::render::UiItem item;
    item.rect = {w.rect.x, w.rect.y, w.rect.w, w.rect.h};
    item.color = w.color;
    if (w.kind == engine::UiDrawItem::Kind::Text) {
      // Empty text is left out, whereas a widget with no picture still goes in as an item with
      // only its rectangle and colour.
      if (w.text.empty()) continue;
      item.text = w.text;
      item.fontSize = w.fontSize;
      align(w.alignment, item);
    } else if (w.picture) {
      item.texture = pictures.texture(w.picture->file);
    }
    list.ui.push_back(std::move(item));
  }
}

}  // namespace engine::present
