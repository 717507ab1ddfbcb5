// The content in the repository: it passes the checker, and the grey-box street runs.
#include <gtest/gtest.h>

#include "app/host/host.h"
#include "engine/content/content_check.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/camera.h"

namespace {

// Each test starts its own app on the repository's content through this helper, then checks the
// content as a whole, the build list, or a running scene. A failure is reported here with EXPECT,
// since ASSERT cannot be used in a function that returns a value; the caller gets null and must
// stop on it.
std::unique_ptr<engine::App> shippedApp() {
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, SHAMBLE_SOURCE_CONTENT, &error);
  EXPECT_TRUE(app) << error;
  return app;
}

TEST(ShippedContent, PassesTheCheck) {
  auto app = shippedApp();
  ASSERT_TRUE(app);
  engine::content::Content* content = engine::content::installed(app->world());
  ASSERT_TRUE(content);
  engine::content::CheckResult r = engine::content::checkContent(*content);
  EXPECT_TRUE(r.problems.empty()) << r.problems.text();
  // Without this, content with no scenes at all would pass as having no problems.
  EXPECT_GE(r.scenes, 1);
}

TEST(ShippedContent, BuildListIsTheMenuAndTheFiveLevels) {
  auto app = shippedApp();
  ASSERT_TRUE(app);
  // Order counts as well as names: a scene's place is its index, so Level1 is 1.
  EXPECT_EQ(app->world().buildList(),
            (std::vector<std::string>{"MainMenu", "Level1", "Level2", "Level3", "Level4", "Level5"}));
}

// Returns the first object of that name in the world's visiting order, or null if there is none.
engine::SceneObject* named(engine::World& w, const std::string& name) {
  engine::SceneObject* found = nullptr;
  w.forEachObject([&](engine::SceneObject& o) {
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

TEST(GreyBox, LoadsByNameOutsideTheBuildListAndRuns) {
  auto app = shippedApp();
  ASSERT_TRUE(app);
  engine::World& w = app->world();
  std::string error;
  // GreyBox is not in the build list, so it is given -1 in place of an index.
  ASSERT_TRUE(w.loadSceneNow("GreyBox", -1, &error)) << error;
  EXPECT_EQ(w.activeScene().name, "GreyBox");
  EXPECT_EQ(w.loadSceneAsync("GreyBox"), nullptr);  // the game's own loads cannot reach it

  auto* nav = w.system<engine::NavigationSystem>();
  ASSERT_TRUE(nav && nav->mesh());
  EXPECT_FALSE(nav->mesh()->empty());
  EXPECT_EQ(nav->origin(), engine::NavMeshOrigin::Stored);

  engine::Camera* camera = engine::Camera::main(w);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->object().name(), "Main Camera");

  engine::SceneObject* walker = named(w, "Walker");
  engine::SceneObject* crate = named(w, "Crate");
  engine::SceneObject* lift = named(w, "Lift");
  ASSERT_TRUE(walker && crate && lift);
  // 720 steps of 1/60 s make 12 simulated seconds, after which the walker must have arrived and
  // the crate settled.
  for (int i = 0; i < 60 * 12; ++i) w.step(1.0 / 60);
  EXPECT_NEAR(walker->transform().position().x, 12, 0.6);
  EXPECT_NEAR(crate->transform().position().y, 0.5, 0.05);  // fell onto the ground
  EXPECT_NEAR(lift->transform().position().y, 0.25, 1e-4);  // kinematic: stays
}

}  // namespace
