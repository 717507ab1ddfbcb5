#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/reflect.h"
#include "recorder.h"

namespace engine::testing {
namespace {

std::filesystem::path freshDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("shamble-core-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

TEST(Random, SameSeedSameNumbersInHalfOpenRange) {
  Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(0, 6);
    EXPECT_EQ(x, b.range(0, 6));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 6);
  }
  EXPECT_EQ(a.range(3, 3), 3);
}

TEST(Settings, KeptInTheDataFolderAndADamagedStoreIsSetAside) {
  auto dir = freshDir("settings");
  {
    App app(AppConfig{dir});
    app.settings().setInt("shoot_tutorial", 1);
  }
  {
    App app(AppConfig{dir});
    EXPECT_EQ(app.settings().getInt("shoot_tutorial"), 1);
  }
  std::ofstream(dir / "settings.json") << "{ broken";
  App app(AppConfig{dir});
  EXPECT_FALSE(app.settings().hasKey("shoot_tutorial"));
  ASSERT_EQ(app.logLines().size(), 1u);
  EXPECT_NE(app.logLines()[0].find("moved it to"), std::string::npos);
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("settings.json.damaged-") == 0) ++aside;
  EXPECT_EQ(aside, 1);
  std::filesystem::remove_all(dir);
}

TEST(Settings, ADamagedStoreIsNamedWithWhatIsWrongWithIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"{ broken", "parse error"},
      {"[1, 2]", "(not a JSON object)"},
      {R"({"shoot_tutorial": 1, "volume": "loud"})", R"(("volume" is not an integer))"},
      {R"({"shoot_tutorial": 0.5})", R"(("shoot_tutorial" is not an integer))"},
  };
  for (auto [text, reason] : cases) {
    SCOPED_TRACE(text);
    auto dir = freshDir("settings-damaged");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json") << text;
    App app(AppConfig{dir});
    EXPECT_FALSE(app.settings().hasKey("shoot_tutorial")) << "nothing of a damaged store is kept";
    ASSERT_EQ(app.logLines().size(), 1u);
    EXPECT_EQ(app.logLines()[0].rfind(
                  "warning: settings file " + (dir / "settings.json").string() + " is damaged (", 0),
              0u)
        << app.logLines()[0];
    EXPECT_NE(app.logLines()[0].find(reason), std::string::npos) << app.logLines()[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    std::filesystem::remove_all(dir);
  }
}

TEST(Reflection, FieldsAndOperationsByName) {
  AppFixture f;
  SceneObject* o = f.world.createObject("A");
  auto* r = o->addComponent<Recorder>();
  const TypeInfo& t = r->typeInfo();
  ASSERT_NE(t.field("label"), nullptr);
  EXPECT_EQ(t.field("label")->set(r, "x"), "");
  EXPECT_EQ(r->label, "x");
  EXPECT_NE(t.field("label")->set(r, 3), "") << "a number is not a string";
  EXPECT_EQ(t.field("ticks")->access, Access::Private);
  EXPECT_EQ(t.field("enabled")->get(r), true) << "every component has enabled";
  calls().clear();
  EXPECT_EQ(t.op("Say")->call(r, {"hi", 2}, nullptr), "");
  EXPECT_EQ(calls(), (std::vector<std::string>{"x.Say hi 2"}));
  EXPECT_NE(t.op("Say")->call(r, {"hi"}, nullptr), "") << "wrong argument count";
  // A reference to an object converts to the component of the field's type on it.
  Ref<Transform> tr;
  std::string err = Codec<Ref<Transform>>::set(value::ref(o->id()), tr);
  EXPECT_EQ(err, "");
  EXPECT_EQ(tr.get(), &o->transform());
  Ref<Recorder> none;
  SceneObject* bare = f.world.createObject("Bare");
  EXPECT_NE(Codec<Ref<Recorder>>::set(value::ref(bare->id()), none), "");
}

}  // namespace
}  // namespace engine::testing
