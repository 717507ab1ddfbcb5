/*
 * Fills a draw list from the world: the camera's view comes first, because world items are added
 * only when there is one. The interface is added last, with or without a camera.
 */
#include "engine/present/scene_draw.h"

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/camera.h"
#include "engine/present/ui_draw.h"
#include "engine/present/world_draw.h"

namespace engine::present {

// Leaves `view` untouched when it returns false.
bool mainCameraView(engine::World& world, engine::render::CameraView& view) {
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera) return false;
  const engine::Transform& t = camera->object().transform();
  view.position = t.position() + camera->viewOffset;  // a shake moves the picture, not the camera
  view.rotation = t.rotation();
  view.fieldOfView = camera->fieldOfView;
  view.nearPlane = camera->nearPlane;
  view.farPlane = camera->farPlane;
  view.viewport = {camera->viewport.x, camera->viewport.y, camera->viewport.width, camera->viewport.height};
  return true;
}

void SceneDraw::build(engine::World& world, engine::render::DrawList& list) {
  list.clear();
  list.hasCamera = mainCameraView(world, list.camera);
  if (list.hasCamera) {
    addWorldItems(world, models_, list);
    // World images need the screen's size, so a world without an app gets none.
    if (const engine::App* app = world.app())
      addWorldImages(world, pictures_, float(app->screenWidth()), float(app->screenHeight()), list);
  }
  addUiItems(world, pictures_, list);
}

}  // namespace engine::present
