/*
 * Checks how a camera turns pixels into world rays and world points into pixels, and which camera
 * counts as the main one. The scene tests work out their expected values from a screen of 1280 by
 * 720 pixels. Projection and ray are checked against each other, then joined to a physics raycast,
 * so that a touch hits the collider drawn under it. The last test needs no scene and reaches the
 * camera by field name through reflection.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/physics/camera.h"
#include "engine/physics/tests/scene_fixture.h"

namespace engine::testing {
namespace {

using PhysicsCameras = PhysicsScene;

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Side lacks the tag, Off is disabled and Asleep sits on an inactive object, so each fails just
// one condition. Live comes last, so a search that stopped at the first tagged object would fail
// here.
TEST_F(PhysicsCameras, MainCameraIsTheEnabledOneOnAnActiveObjectTaggedMainCamera) {
  EXPECT_EQ(Camera::main(world), nullptr);
  SceneObject* untagged = object("Side", {});
  untagged->addComponent<Camera>();
  SceneObject* off = object("Off", {});
  off->setTag("MainCamera");
  off->addComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
  SceneObject* asleep = object("Asleep", {});
  asleep->setTag("MainCamera");
  asleep->addComponent<Camera>();
  asleep->setActive(false);
  SceneObject* live = object("Live", {});
  live->setTag("MainCamera");
  Camera* cam = live->addComponent<Camera>();
  EXPECT_EQ(Camera::main(world), cam);
}

TEST_F(PhysicsCameras, RayThroughTheScreenCentreRunsAlongForward) {
  SceneObject* o = object("Cam", {3, 4, -10});
  o->transform().setRotation(Quat::euler(20, 90, 0));
  Camera* cam = o->addComponent<Camera>();
  EXPECT_EQ(cam->pixelWidth(), 1280);
  EXPECT_EQ(cam->pixelHeight(), 720);
  Ray r = cam->screenPointToRay({640, 360});
  expectNear(r.direction, o->transform().forward());
  expectNear(r.origin, o->transform().position() + o->transform().forward() * cam->nearPlane);
}

TEST_F(PhysicsCameras, ScreenEdgesAndWorldPointsAgree) {
  SceneObject* o = object("Cam", {0, 0, 0});
  Camera* cam = o->addComponent<Camera>();
  cam->fieldOfView = 90;
  // The top edge of the picture is 45 degrees up; y grows downwards on the screen.
  expectNear(cam->screenPointToRay({640, 0}).direction, Vec3{0, 1, 1}.normalized());
  // With 90 degrees from bottom to top the picture reaches 1 upwards at depth 1, and so 1280 / 720
  // = 16/9 sideways.
  expectNear(cam->screenPointToRay({1280, 360}).direction, Vec3{16.0f / 9, 0, 1}.normalized());
  expectNear(cam->worldToScreenPoint({0, 5, 5}), {640, 0, 5}, 1e-3f);
  expectNear(cam->worldToScreenPoint({0, 0, 7}), {640, 360, 7}, 1e-3f);

  o->transform().setPosition({1, 2, 3});
  o->transform().setRotation(Quat::euler(10, 30, 5));
  cam->viewport = {0.25f, 0.5f, 0.5f, 0.5f};  // the top-right middle quarter... of the top half
  Vec3 p{4, 1, 12};
  Vec3 s = cam->worldToScreenPoint(p);
  Ray back = cam->screenPointToRay({s.x, s.y});
  // Only x and y go back in, so the depth is lost. Projecting p onto the ray finds the distance
  // again, and the point there must be p.
  float along = dot(p - back.origin, back.direction);
  expectNear(back.getPoint(along), p, 1e-3f);
  Vec3 centre = cam->worldToScreenPoint(o->transform().position() + o->transform().forward() * 4);
  // The viewport is measured from the bottom: its centre is (0.25 + 0.25) * 1280 = 640 across and
  // 0.5 + 0.25 = 0.75 up, which is 0.25 * 720 = 180 down from the top.
  expectNear(centre, {640, 180, 4}, 1e-2f);
}

TEST_F(PhysicsCameras, TouchRayFromTheMainCameraHitsWhatItShows) {
  SceneObject* o = object("Cam", {0, 1, -10});
  o->setTag("MainCamera");
  o->addComponent<Camera>();
  SceneObject* zombie = object("Zombie", {2, 1, 5});
  box(zombie, {1, 2, 1});
  Camera* cam = Camera::main(world);
  ASSERT_NE(cam, nullptr);
  Vec3 s = cam->worldToScreenPoint(zombie->transform().position());
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(world, cam->screenPointToRay({s.x, s.y}), &hit, 100));
  EXPECT_EQ(hit.collider->name(), "Zombie");
  EXPECT_FALSE(Physics::raycast(world, cam->screenPointToRay({s.x + 200, s.y}), &hit, 100));
}

TEST(CameraContract, FieldsReadAndWriteAsSceneFilesGiveThem) {
  Camera cam;
  const TypeInfo& t = typeOf<Camera>();
  for (const char* name : {"fieldOfView", "near", "far", "viewport"})
    ASSERT_NE(t.field(name), nullptr) << name;
  EXPECT_EQ(t.field("viewport")->set(&cam, Value::array({0.1, 0.2, 0.5, 0.6})), "");
  EXPECT_EQ(cam.viewport, (ViewportRect{0.1f, 0.2f, 0.5f, 0.6f}));
  EXPECT_NE(t.field("viewport")->set(&cam, Value::array({0.1, 0.2})), "") << "four numbers or an error";
  EXPECT_EQ(t.field("near")->get(&cam), Value(double(0.3f)));
}

}  // namespace
}  // namespace engine::testing
