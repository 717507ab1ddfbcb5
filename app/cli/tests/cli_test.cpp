// The command line: its answers to wrong arguments, its defaults, and check, bake and save show
// over small folders of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <map>
#include <sstream>

#include "app/cli/cli.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// An environment made from the given variables alone, so that nothing set on the machine running
// the tests can change a result. A name not in the map reads as unset, while one mapped to ""
// reads as set but empty; the data folder test relies on that difference. The lambda holds its own
// copy of the map, since it outlives this call.
cli::Environment environment(std::map<std::string, std::string> vars = {}) {
  cli::Environment env;
  env.variable = [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  return env;
}

struct Result {
  int status;
  std::string out, err;
};

// Runs the command line inside the test process with string streams in place of the real ones, so
// both outputs can be compared. By default no variable is set and no content folder is known, so
// tests that need content name it.
Result shamble(const std::vector<std::string>& args, const cli::Environment& env = environment()) {
  std::ostringstream out, err;
  int status = runCommandLine(args, out, err, env);
  return {status, out.str(), err.str()};
}

// A temporary content folder that is deleted with the object. The process id keeps test programs
// running side by side apart, and the counter does so for folders within one process, as when a
// test makes two.
class Folder {
 public:
  Folder()
      : dir_(std::filesystem::temp_directory_path() /
             ("shamble-cli-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
    std::filesystem::create_directories(dir_ / "scenes");
    // Lists scene "A" without writing its file, the state that
    // CheckWarnsOfBuildListScenesNotYetWritten looks at; other tests add the scene themselves.
    write("build.json", R"({"scenes": ["A"]})");
  }
  ~Folder() { std::filesystem::remove_all(dir_); }
  // Replaces the file if it exists, which lets a test change a scene between two runs. The
  // temporary stream closes at the end of the statement, so the text is on disk before the next
  // command reads it.
  void write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel) << text;
  }
  std::string path() const { return dir_.string(); }

 private:
  static inline int next_ = 0;
  std::filesystem::path dir_;
};

TEST(CommandLine, WrongArgumentsGiveAReasonAndTheUsageWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // Reasons are compared as prefixes of the first line, so wording that CLI11 adds after them does
  // not matter. "fly" is caught by the test before the parse; the others come from the parser
  // itself.
  const Case cases[] = {
      {{}, "shamble: A subcommand is required"},
      {{"fly"}, "shamble: unknown subcommand \"fly\""},
      {{"check", "--bogus"}, "shamble: The following argument was not expected: --bogus"},
      {{"check", "/no/such/folder"}, "shamble: content_dir: Directory does not exist: /no/such/folder"},
      {{"run"}, "shamble: scenarios is required"},
      {{"play", "--frames", "-3"}, "shamble: --frames: Value -3 not in range"},
      {{"play", "--shadows", "soft"}, "shamble: --shadows: soft not in {blobs,map}"},
      {{"save"}, "shamble: A subcommand is required"},
      {{"bake", "--content"}, "shamble: --content: 1 required TEXT:DIR missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Result r = shamble(c.args);
    EXPECT_EQ(r.status, 2);
    // Takes the first line alone: the reason must fit on it, with the usage following.
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_THAT(first, StartsWith(c.reason));
    EXPECT_THAT(r.err, HasSubstr("Usage: shamble"));
    EXPECT_EQ(r.out, "");
  }
}

TEST(CommandLine, HelpForEverySubcommand) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"--help"},
                                                                             {"play", "--help"},
                                                                             {"run", "--help"},
                                                                             {"check", "--help"},
                                                                             {"bake", "--help"},
                                                                             {"save", "show", "--help"}}) {
    Result r = shamble(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, HasSubstr("Usage: shamble"));
    // The top-level help lists subcommands but not their options, so the two common options are
    // expected only where a subcommand was named.
    if (args.size() > 1) {
      EXPECT_THAT(r.out, HasSubstr("--data-dir"));
      EXPECT_THAT(r.out, HasSubstr("--content"));
    }
  }
}

// Each step takes away the source that won before: the program's own variable, then the same one
// empty, then a relative XDG folder that must be passed over for the home folder, and at last no
// variable at all.
TEST(CommandLine, DataFolderDefaults) {
  std::string error;
  EXPECT_EQ(*cli::defaultDataDir(
                environment({{"SHAMBLE_DATA_DIR", "/d"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}), &error),
            "/d");
  EXPECT_EQ(*cli::defaultDataDir(
                environment({{"SHAMBLE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}), &error),
            "/x/shamble");
  EXPECT_EQ(*cli::defaultDataDir(environment({{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}), &error),
            "/h/.local/share/shamble");
  EXPECT_FALSE(cli::defaultDataDir(environment(), &error));
  // With nothing to go by, the message has to name the option that gets the user further.
  EXPECT_THAT(error, HasSubstr("--data-dir"));
}

TEST(CommandLine, ContentDefaultsToTheInstalledThenTheRepositorys) {
  Folder installed, repo;
  std::filesystem::create_directories(std::filesystem::path(installed.path()) / "share/shamble/content");
  cli::Environment env = environment();
  // The program need not exist; only its path counts. From PREFIX/bin/shamble the installed
  // content is expected at PREFIX/share/shamble/content, created above.
  env.executable = std::filesystem::path(installed.path()) / "bin/shamble";
  env.sourceContent = repo.path();
  std::string error;
  EXPECT_EQ(*cli::defaultContentDir(env, &error),
            std::filesystem::path(installed.path()) / "share/shamble/content");
  // Now nothing is installed beside the program, so the repository's folder is the answer; once
  // that is gone too, there is none.
  env.executable = "/nowhere/bin/shamble";
  EXPECT_EQ(*cli::defaultContentDir(env, &error), repo.path());
  env.sourceContent = "/nowhere/content";
  EXPECT_FALSE(cli::defaultContentDir(env, &error));
}

// The scene has one problem in X, its unknown component, and two in the second object, which lacks
// a name and has a number for a tag: three in all. An object without a name is pointed at by its
// index, objects[1].
TEST(CommandLine, CheckPrintsEveryProblemThenASummary) {
  Folder f;
  f.write("scenes/A.json",
          R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Nope"}]}, {"tag": 1}]})");
  Result r = shamble({"check", f.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, f.path() + "/scenes/A.json: X: Nope: unknown component \"Nope\"\n" + f.path() +
                       "/scenes/A.json: objects[1]: name: an object needs a name\n" + f.path() +
                       "/scenes/A.json: objects[1]: tag: expected a string, got an integer\n"
                       "checked 1 scene and 0 templates: 3 problems\n");

  f.write("scenes/A.json", R"({"name": "A", "objects": [{"name": "X"}]})");
  // Gives the folder through --content this time, where the first run gave it by position, so both
  // ways are covered.
  r = shamble({"check", "--content", f.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "checked 1 scene and 0 templates: no problems\n");
}

TEST(CommandLine, CheckWarnsOfBuildListScenesNotYetWritten) {
  Folder f;
  // The folder is fresh, so "A" is in the build list with no file. That is a warning on `err` and
  // the status stays 0.
  Result r = shamble({"check", f.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "warning: build.json: scene \"A\" has no file scenes/A.json yet\n");
}

TEST(CommandLine, AnUnusableContentFolderIsAFailure) {
  Folder f;
  f.write("build.json", "{\"scenes\": [");
  Result r = shamble({"check", f.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, StartsWith(f.path() + "/build.json:1:13: syntax error"));
}

TEST(CommandLine, BakeStoresMeshesThatCheckThenAccepts) {
  Folder f;
  // A box with no Rigidbody and no trigger flag is a static collider, which gives the bake a
  // ground to walk on.
  f.write("scenes/A.json", R"({"name": "A", "objects": [{"name": "Ground", "scale": [20, 1, 20],
    "components": [{"type": "BoxCollider"}]}]})");
  Result r = shamble({"bake", "--content", f.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "baked A: " + f.path() + "/scenes/A.navmesh\n");
  EXPECT_EQ(shamble({"check", f.path()}).status, 0);
  // Moving the ground makes the stored mesh stale.
  f.write("scenes/A.json", R"({"name": "A", "objects": [{"name": "Ground", "scale": [30, 1, 20],
    "components": [{"type": "BoxCollider"}]}]})");
  r = shamble({"check", f.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.out,
              StartsWith(f.path() + "/scenes/A.navmesh: the stored navigation mesh no longer matches"));
  // Asking for a scene by a name that has no file fails the bake, whereas baking every scene takes
  // its names from the files.
  r = shamble({"bake", "Nope", "--content", f.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, StartsWith(f.path() + "/scenes/Nope.json: no such scene"));
}

TEST(CommandLine, BakeStoresNoMeshForASceneWithNothingToWalkOn) {
  Folder f;
  // A menu: a trigger and a body are no ground; an old mesh beside it is removed.
  f.write("scenes/Menu.json", R"({"name": "Menu", "objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})");
  f.write("scenes/Menu.navmesh", "old");
  Result r = shamble({"bake", "--content", f.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "not baked Menu: nothing to walk on (no static collider); removed the old " + f.path() +
                       "/scenes/Menu.navmesh\n");
  EXPECT_FALSE(std::filesystem::exists(f.path() + "/scenes/Menu.navmesh"));
  // The old mesh went with the first bake, so the second has nothing to remove and its message
  // ends earlier.
  r = shamble({"bake", "Menu", "--content", f.path()});
  EXPECT_EQ(r.out, "not baked Menu: nothing to walk on (no static collider)\n");
  EXPECT_EQ(shamble({"check", f.path()}).status, 0);
}

TEST(CommandLine, SaveShowOfNoFileOrNotASave) {
  Folder f;
  Result r = shamble({"save", "show", "--data-dir", f.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, StartsWith("shamble save show: "));
  // First the file was missing; now it exists but holds something else. Both must fail with the
  // same prefix.
  f.write("junk.gd", "not a save");
  r = shamble({"save", "show", "--file", f.path() + "/junk.gd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, StartsWith("shamble save show: "));
  // The first newline is also the last character, so the reason is a single finished line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);  // one line
}

}  // namespace
}  // namespace app
