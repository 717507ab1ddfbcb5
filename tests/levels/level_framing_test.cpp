// Each street's camera as a player sees through it: a zombie at fighting distance is big enough for a
// finger (its height and its head's on the picture), the street ahead of the player shows far enough,
// every enemy in view is within a touch's reach, and the houses behind the street are out of it (a
// finger that misses a zombie must not turn the player to shoot a wall).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/combat/camera_shake.h"
#include "game/player/player_controll.h"
#include "tests/scripted-player/enemies_seen.h"
#include "tests/scripted-player/scripted_player.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct Framing {
  float zombie = 0;  ///< pixels from a zombie's feet to the top of its head, 10 units ahead of the player
  float head = 0;    ///< pixels of its head, top to bottom
  float ahead = 0;   ///< units of street in view ahead of the player, at waist height on its line
  float behind = 0;  ///< and behind it
};

struct Street {
  scripted::LevelPlayer level;
  engine::Camera* camera = nullptr;
  Vec3 player;
  float touchRange = 0;
  Vec2 screen;

  Street(int index, Vec2 size) : level("Level" + std::to_string(index), index, 1, size), screen(size) {
    if (!level.ok()) return;
    level.idleFrame();  // the camera takes its place beside the player
    camera = engine::Camera::main(level.world());
    auto* controll = level.world().findComponent<game::PlayerControll>();
    player = controll->transform().position();
    touchRange = scripted::fieldOf(*controll, "touchRange").get<float>();
  }

  Vec3 onScreen(Vec3 p) const { return camera->worldToScreenPoint(p); }
  bool inView(Vec3 p) const {
    const Vec3 s = onScreen(p);
    return s.z > 0 && s.x >= 0 && s.x < screen.x && s.y >= 0 && s.y < screen.y;
  }

  Framing framing() {
    Framing f;
    std::string error;
    auto zombie = level.world().app()->assets().get<engine::ObjectTemplate>("Zombi2AI", &error);
    EXPECT_TRUE(zombie) << error;
    if (!zombie) return f;
    engine::SceneObject* z = level.world().instantiate(*zombie, player + Vec3{10, 0, 0});
    const engine::Transform* head = scripted::partOf(*z, "Head");
    const Vec3 h = head->position();
    const float r = head->lossyScale().y / 2;
    const Vec3 feet = onScreen(z->transform().position()), top = onScreen(h + Vec3{0, r, 0}),
               chin = onScreen(h - Vec3{0, r, 0});
    f.zombie = feet.y - top.y;
    f.head = chin.y - top.y;
    // The furthest point of the player's line in view, each way (half a unit at a time).
    while (inView(player + Vec3{f.ahead + 0.5f, 0.9f, 0})) f.ahead += 0.5f;
    while (inView(player - Vec3{f.behind + 0.5f, -0.9f, 0})) f.behind += 0.5f;
    return f;
  }
};

class LevelFraming : public ::testing::TestWithParam<int> {};

TEST_P(LevelFraming, AZombieAtFightingDistanceIsBigEnoughForAFinger) {
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1560, 720}}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    Street street(GetParam(), size);
    ASSERT_TRUE(street.level.ok()) << street.level.error();
    ASSERT_TRUE(street.camera);
    const Framing f = street.framing();
    // On a 6-inch phone 120 pixels of 720 are about 13 mm, 18 pixels 2 mm: a fingertip covers 8 to 10.
    EXPECT_GE(f.zombie, 120 * size.y / 720);
    EXPECT_GE(f.head, 18 * size.y / 720);
    EXPECT_GE(f.ahead, 12) << "the street ahead, where the enemies come from";
    EXPECT_GE(f.behind, 4) << "the player's own back";
    std::printf("Level%d %dx%d: zombie %.0f px, head %.0f px, %.1f units ahead, %.1f behind\n", GetParam(),
                int(size.x), int(size.y), f.zombie, f.head, f.ahead, f.behind);
  }
}

// A blast at the camera shakes the picture by the shake's amplitude: on the street's line that moves it
// some 9 pixels of 720, as much as it did on the wide camera it was set for (60 degrees, 18 back), not
// twice as much through the closer one.
TEST_P(LevelFraming, ABlastShakesThePictureAsMuchAsOnTheWideCamera) {
  Street street(GetParam(), {1280, 720});
  ASSERT_TRUE(street.level.ok()) << street.level.error();
  auto* shake = street.level.world().findComponent<game::CameraShake>();
  ASSERT_TRUE(shake);
  const float amplitude = scripted::fieldOf(*shake, "amplitude").get<float>();
  const Vec3 at = street.player + Vec3{0, 0.9f, 0};
  const float pixels = std::abs(street.onScreen(at + Vec3{amplitude, 0, 0}).x - street.onScreen(at).x);
  const float wide = 0.25f * 360 / (18 * std::tan(30 * 3.14159265f / 180));  // 8.7
  EXPECT_NEAR(pixels, wide, 1.0) << "pixels the picture moves at the shake's strongest";
}

TEST_P(LevelFraming, EveryEnemyInViewIsInReachAndTheHousesAreNot) {
  Street street(GetParam(), {1280, 720});
  ASSERT_TRUE(street.level.ok()) << street.level.error();
  // Wherever an enemy can stand across the street, each part of it that shows is within reach.
  for (float z : {-6.5f, -3.f, 0.f, 2.5f})
    for (float dx = -20; dx <= 25; dx += 0.5f)
      for (float y : {0.2f, 1.0f, 1.9f}) {
        const Vec3 p = street.player + Vec3{dx, y, z};
        if (!street.inView(p)) continue;
        const float away = (p - street.camera->transform().position()).length();
        EXPECT_LE(away, street.touchRange) << "out of reach at " << dx << " along, " << z << " across";
      }
  // A touch anywhere on the picture that misses the street's enemies ends before the houses.
  int houses = 0;
  for (float y = 0; y < 720; y += 24)
    for (float x = 0; x < 1280; x += 24) {
      engine::RaycastHit hit;
      if (!engine::Physics::raycast(street.level.world(), street.camera->screenPointToRay({x, y}), &hit,
                                    street.touchRange))
        continue;
      for (engine::SceneObject* o = &hit.collider->object(); o; o = o->parent())
        if (o->name().rfind("House", 0) == 0) ++houses;
    }
  EXPECT_EQ(houses, 0) << "touches that would make a house the target";
}

INSTANTIATE_TEST_SUITE_P(Streets, LevelFraming, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Level" + std::to_string(p.param);
                         });

}  // namespace
