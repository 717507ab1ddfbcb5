// Scenes that set engine components wrongly, checked with every module's declarations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/content/content_check.h"
#include "app/host/host.h"

namespace {

using ::testing::HasSubstr;

struct Case {
  const char* what;
  const char* object;  // one object of the scene
  const char* place;   // the problem's start: "scenes/S.json: A: BoxCollider.size"
  const char* reason;  // what the reason says (in part: the engine modules word their own)
};

const Case kCases[] = {
    {"box size of the wrong type", R"({"name": "A", "components": [{"type": "BoxCollider", "size": "big"}]})",
     "scenes/S.json: A: BoxCollider.size", "expected [x, y, z]"},
    {"negative box size", R"({"name": "A", "components": [{"type": "BoxCollider", "size": [-1, 1, 1]}]})",
     "scenes/S.json: A: BoxCollider.size", "must not be negative"},
    {"collider's inherited field", R"({"name": "A", "components": [{"type": "SphereCollider", "isTrigger": "yes"}]})",
     "scenes/S.json: A: SphereCollider.isTrigger", "expected a boolean"},
    {"capsule direction", R"({"name": "A", "components": [{"type": "CapsuleCollider", "direction": 3}]})",
     "scenes/S.json: A: CapsuleCollider.direction", "must be 0 (x), 1 (y) or 2 (z)"},
    {"massless body", R"({"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]})",
     "scenes/S.json: A: Rigidbody.mass", "must be above 0"},
    {"body's private state", R"({"name": "A", "components": [{"type": "Rigidbody", "velocity": [1, 0, 0]}]})",
     "scenes/S.json: A: Rigidbody.velocity", "not a designer-set field"},
    {"agent without size", R"({"name": "A", "components": [{"type": "NavMeshAgent", "radius": 0}]})",
     "scenes/S.json: A: NavMeshAgent.radius", "must be positive"},
    {"agent's unknown field", R"({"name": "A", "components": [{"type": "NavMeshAgent", "destination": [1, 0, 0]}]})",
     "scenes/S.json: A: NavMeshAgent.destination", "not a designer-set field"},
    {"camera angle of the wrong type", R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]})",
     "scenes/S.json: A: Camera.fieldOfView", "expected a number"},
    {"unknown light type", R"({"name": "A", "components": [{"type": "Light", "lightType": "sun"}]})",
     "scenes/S.json: A: Light.lightType", "sun"},
    {"unknown mesh shape", R"({"name": "A", "components": [{"type": "MeshRenderer", "shape": "cone"}]})",
     "scenes/S.json: A: MeshRenderer.shape", "cone"},
    {"missing controller", R"({"name": "A", "components": [{"type": "Animator", "controller": {"controller": "Nope"}}]})",
     "scenes/S.json: A: Animator.controller", "controllers/Nope.json"},
    {"missing clip", R"({"name": "A", "components": [{"type": "AudioSource", "clip": {"clip": "nope"}}]})",
     "scenes/S.json: A: AudioSource.clip", "sounds/nope.wav"},
    {"sound fading out before it fades in",
     R"({"name": "A", "components": [{"type": "AudioSource", "minDistance": 20, "maxDistance": 5}]})",
     "scenes/S.json: A: AudioSource.maxDistance", "must not be below minDistance"},
    {"sound priority out of range", R"({"name": "A", "components": [{"type": "AudioSource", "priority": 300}]})",
     "scenes/S.json: A: AudioSource.priority", "must lie in [0, 256]"},
    {"clip where a sprite goes", R"({"name": "A", "components": [{"type": "Image", "sprite": {"clip": "x"}}]})",
     "scenes/S.json: A: Image.sprite", "expected a sprite, got a clip"},
    {"button bound to nothing", R"({"name": "A", "components": [{"type": "Button", "onClick": [{"target": {"ref": "nope"}, "call": "Open"}]}]})",
     "scenes/S.json: A: Button.onClick", "no object with id \"nope\""},
};

class Folder {
 public:
  Folder() : dir_(std::filesystem::temp_directory_path() / ("shamble-fields-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "build.json") << R"({"scenes": ["S"]})";
  }
  ~Folder() { std::filesystem::remove_all(dir_); }
  void scene(const std::string& object) const {
    std::ofstream(dir_ / "scenes/S.json") << R"({"name": "S", "objects": [)" << object << "]}";
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST(EngineFields, EachFaultNamesItsComponentFieldAndReason) {
  Folder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    folder.scene(c.object);
    std::string error;
    auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
    ASSERT_TRUE(app) << error;
    engine::content::ProblemList p = engine::content::checkScene(*engine::content::installed(app->world()), "S");
    ASSERT_GE(p.size(), 1u);  // the first is the fault; a component may add what it then lacks
    std::string line = p.all()[0].format();
    EXPECT_EQ(line.rfind(std::string(c.place) + ": ", 0), 0u) << line;
    EXPECT_THAT(line, HasSubstr(c.reason));
  }
}

TEST(EngineFields, TheHostsRefuseAFaultySceneWithTheSameMessages) {
  Folder folder;
  folder.scene(R"({"name": "A", "components": [{"type": "Rigidbody", "mass": 0}]})");
  std::string error;
  auto app = app::host::makeApp(engine::AppConfig{}, folder.path(), &error);
  ASSERT_TRUE(app) << error;
  EXPECT_FALSE(app->world().loadSceneNow("S", 0, &error));
  EXPECT_EQ(error, (folder.path() / "scenes/S.json").string() + ": A: Rigidbody.mass: must be above 0");
  EXPECT_TRUE(app->world().roots().empty());
}

}  // namespace
