#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/core/reflect.h"
#include "engine/core/utf8.h"
#include "recorder.h"

namespace engine::testing {
namespace {

// The process id keeps test runs going on at the same time apart, and remove_all clears what an
// earlier run left. The folder itself is not created here.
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
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.range(3, 3), 3);
}

TEST(Settings, KeptInTheDataFolderAndADamagedStoreIsSetAside) {
  auto dir = freshDir("settings");
  {
    App app(AppConfig{dir});
    app.settings().setInt("shoot_tutorial", 1);
  }
  {
    // The first app is gone by now, so the value can only come from the file.
    App app(AppConfig{dir});
    EXPECT_EQ(app.settings().getInt("shoot_tutorial"), 1);
  }
  // The temporary stream closes at the end of this statement, so the broken text is in the file
  // before the next app opens it.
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

// Stores that are not what the game writes: each is refused whole (never read in part, never wrapped
// into another number), set aside, and reported in one valid UTF-8 line that says why.
TEST(Settings, AStoreThatIsNotOneIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"past the largest integer", R"({"shoot_tutorial": 4294967303})", "out of the range of a setting"},
      {"just past it", R"({"a": 2147483648})", "out of the range of a setting"},
      {"below the smallest", R"({"a": -2147483649})", "out of the range of a setting"},
      {"a fraction", R"({"a": 1.5})", "is not an integer"},
      {"a word", R"({"shoot_tutorial": 1, "volume": "loud"})", "(\"volume\" is not an integer)"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"bytes that are not UTF-8", "{\"\xff\xfe\": 1}", "parse error"},
      {"larger than any store", "{\"a\": 1}" + std::string(Settings::kMaxBytes, ' '),
       "far more than any settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = freshDir("settings-bad");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json", std::ios::binary) << c.text;
    {
      App app(AppConfig{dir});
      EXPECT_TRUE(app.settings().values().empty());
      ASSERT_EQ(app.logLines().size(), 1u);
      const std::string& line = app.logLines()[0];
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      EXPECT_NE(line.find("moved it to"), std::string::npos) << line;
      EXPECT_EQ(validUtf8(line), line) << "the log holds valid UTF-8";
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    std::filesystem::remove_all(dir);
  }
  // The extremes of a setting are settings.
  auto dir = freshDir("settings-edge");
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"hi": 2147483647, "lo": -2147483648})";
  App app(AppConfig{dir});
  EXPECT_EQ(app.settings().getInt("hi"), 2147483647);
  EXPECT_EQ(app.settings().getInt("lo"), -2147483647 - 1);
  EXPECT_TRUE(app.logLines().empty());
  std::filesystem::remove_all(dir);
}

// A damaged store that cannot be moved aside (here its name leaves no room for the set-aside suffix, as
// a read-only folder leaves no room for the new name): it says it could not move it, not that it did,
// and never writes the store over the damaged file, though it could.
TEST(Settings, ADamagedStoreThatCannotBeMovedIsLeftAsItIsAndNeverWrittenOver) {
  auto dir = freshDir("settings-stuck");
  std::filesystem::create_directories(dir);
  // 236 characters: with ".tmp-PID-N" a temporary's name still fits the 255 a name may have, with
  // ".damaged-YYYYMMDD-HHMMSS" the set-aside name does not.
  std::filesystem::path file = dir / (std::string(231, 's') + ".json");
  std::ofstream(file) << "{ broken";
  std::vector<std::string> warnings;
  Settings settings;
  settings.open(file, [&](const std::string& w) { warnings.push_back(w); });
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not move it to"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("; moved it to"), std::string::npos) << warnings[0];
  settings.setInt("shoot_tutorial", 1);
  EXPECT_EQ(settings.getInt("shoot_tutorial"), 1) << "kept in memory";
  EXPECT_EQ(warnings.size(), 1u) << "and not written";
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ broken");
  EXPECT_TRUE(writeFileAtomically(file, "{}", nullptr)) << "a write there would have gone through";
  std::filesystem::remove_all(dir);
}

TEST(Log, EveryLineIsValidUtf8WhateverItQuotes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\x9f",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\x9f"},  // 2, 3, 4 bytes
      {"a\xff"
       "b",
       "a\\xFFb"},                                   // never a UTF-8 byte
      {"\x80", "\\x80"},                             // a continuation on its own
      {"\xc3", "\\xC3"},                             // cut off
      {"\xc0\xaf", "\\xC0\\xAF"},                    // an overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(validUtf8(in), out) << in;
  auto dir = freshDir("log");
  App app(AppConfig{dir});
  app.log("file \xfe\xff");
  EXPECT_EQ(app.logLines().back(), "file \\xFE\\xFF");
  std::filesystem::remove_all(dir);
}

TEST(Reflection, FieldsAndOperationsByName) {
  AppFixture f;
  SceneObject* o = f.world.createObject("A");
  auto* r = o->addComponent<Recorder>();
  const TypeInfo& t = r->typeInfo();
  ASSERT_NE(t.field("label"), nullptr);
  // set returns an error text; an empty one means success.
  EXPECT_EQ(t.field("label")->set(r, "x"), "");
  EXPECT_EQ(r->label, "x");
  EXPECT_NE(t.field("label")->set(r, 3), "") << "a number is not a string";
  EXPECT_EQ(t.field("ticks")->access, Access::Private);
  EXPECT_EQ(t.field("enabled")->get(r), true) << "every component has enabled";
  calls().clear();
  EXPECT_EQ(t.op("Say")->call(r, {"hi", 2}, nullptr), "");
  EXPECT_EQ(calls(), (std::vector<std::string>{"x.Say hi 2"}));
  // Say takes a word and a count, so a single argument must give an error text.
  EXPECT_NE(t.op("Say")->call(r, {"hi"}, nullptr), "") << "wrong argument count";
  // A reference to an object converts to the component of the field's type on it.
  Ref<Transform> tr;
  std::string err = Codec<Ref<Transform>>::set(value::ref(o->id()), tr);
  EXPECT_EQ(err, "");
  EXPECT_EQ(tr.get(), &o->transform());
  Ref<Recorder> none;
  SceneObject* bare = f.world.createObject("Bare");
  // Bare has no Recorder for the reference to convert to, so an error text comes back.
  EXPECT_NE(Codec<Ref<Recorder>>::set(value::ref(bare->id()), none), "");
}

}  // namespace
}  // namespace engine::testing
