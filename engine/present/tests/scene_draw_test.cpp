// The main camera's view as the draw list takes it: a camera's viewOffset (a shake) moves the picture
// only; the camera object, and the rays through the screen that touches are cast along, stay put.
#include "engine/present/scene_draw.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/camera.h"

namespace engine::present {
namespace {

TEST(MainCameraView, AViewOffsetMovesThePictureAndNotTheCamera) {
  engine::registerType<engine::Camera>();
  engine::App app{engine::AppConfig{}};
  engine::SceneObject* eye = app.world().createObject("Eye");
  eye->setTag("MainCamera");
  eye->transform().setPosition({1, 2, -10});
  auto* camera = eye->addComponent<engine::Camera>();
  camera->fieldOfView = 50;
  const engine::Ray still = camera->screenPointToRay({640, 360});

  engine::render::CameraView view;
  ASSERT_TRUE(mainCameraView(app.world(), view));
  EXPECT_EQ(view.position, (engine::Vec3{1, 2, -10}));
  EXPECT_EQ(view.fieldOfView, 50);

  camera->viewOffset = {0.25f, -0.1f, 0};
  ASSERT_TRUE(mainCameraView(app.world(), view));
  EXPECT_NEAR(view.position.x, 1.25f, 1e-6f);
  EXPECT_NEAR(view.position.y, 1.9f, 1e-6f);
  EXPECT_EQ(view.position.z, -10);
  EXPECT_EQ(eye->transform().position(), (engine::Vec3{1, 2, -10}));
  const engine::Ray shaken = camera->screenPointToRay({640, 360});
  EXPECT_EQ(shaken.origin, still.origin) << "a touch in a shake is cast from the camera's own place";
  EXPECT_EQ(shaken.direction, still.direction);
}

}  // namespace
}  // namespace engine::present
