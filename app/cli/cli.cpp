/*
 * Turns a list of arguments into the options of one subcommand, runs it and gives back the exit
 * status. Every subcommand is a struct whose declare() binds its fields to CLI11 options and whose
 * execute() reads those fields after the parse. runCommandLine declares all five on one parser,
 * parses once, then executes the struct whose `sub` was parsed. Folders not named by an option are
 * looked up in execute(), and a failed lookup ends with status 2, as a wrong argument does. The
 * parser writes into the structs by reference, so they must stay in place from declare() until the
 * parse is over.
 */
#include "app/cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/cli/commands.h"
#include "app/host/scratch_folder.h"
#include "engine/core/app.h"

#if defined(SHAMBLE_WITH_RUN) && __has_include("app/run/run.h")
#include "app/run/run.h"
// The build flag and the header must both be there. Without either, `run` is still declared and
// listed in the help, but its execute() prints that the runner is missing and returns 2.
#define SHAMBLE_CLI_RUN 1
#endif
#if defined(SHAMBLE_WITH_PLAY) && __has_include("app/play/play.h")
#include "app/play/play.h"
// The same switch for `play`: it picks which half of Play::execute() is compiled, while the
// options stay declared either way.
#define SHAMBLE_CLI_PLAY 1
#endif

namespace app {
namespace {

// "1280x720" as a window size, each side within what a window can be.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  // Exactly three conversions make a match. "1280x720" fills w, x and h; "1280x" stops at two, and
  // "1280x720p" also fills `rest`, giving four, so trailing text is refused. `width` and `height`
  // are written only on success.
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  // Both ends are allowed, the same bounds that --width and --height check with CLI::Range.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// "0,0,44,21" as a screen's safe-area insets (left, top, right, bottom), pixels of 0 to 4096 each.
bool parseInsets(const std::string& text, engine::ScreenInsets& insets) {
  // The same trick as in parseWindowSize: `rest` is there to catch trailing text, so "0,0,44,21"
  // gives four conversions and passes, while "0,0,44,21px" gives five and fails.
  float l = 0, t = 0, r = 0, b = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &l, &t, &r, &b, &rest) != 4) return false;
  // Written as a negated range so that a NaN, which %f reads from "nan", is refused: it fails both
  // comparisons, where a test for v < 0 or v > 4096 would let it through.
  for (float v : {l, t, r, b})
    if (!(v >= 0 && v <= 4096)) return false;
  insets = {l, t, r, b};
  return true;
}

// The two options that every subcommand takes. An empty string means the option was not given,
// which is what sends resolveContent and resolveDataDir to the defaults.
struct Common {
  std::string dataDir, content;
};

// Binds the options to the fields of `c` by reference, so `c` must outlive the parse. The content
// folder has to exist already, or the parse fails; the data folder is not checked here, so one
// that does not exist yet can be named.
void addCommon(CLI::App* sub, Common& c) {
  sub->add_option("--data-dir", c.dataDir,
                  "Persistent data folder: save file and settings (default $SHAMBLE_DATA_DIR, else "
                  "$XDG_DATA_HOME/shamble, else ~/.local/share/shamble)");
  sub->add_option("--content", c.content,
                  "Content folder (default: the installed content, else the repository's content/)")
      ->check(CLI::ExistingDirectory);
}

struct Resolved {
  bool ok = true;
  std::filesystem::path dataDir, content;
};

// Defaults are looked up only when a command needs them, so that a missing home folder does not
// stop `check` from running.
bool resolveContent(const Common& c, const cli::Environment& env, std::filesystem::path& out,
                    std::ostream& err) {
  // A folder given on the command line wins without any lookup of the environment. Otherwise `out`
  // is set only when a default is found; on failure the reason has already gone to `err`, so
  // callers just return 2.
  if (!c.content.empty()) {
    out = c.content;
    return true;
  }
  std::string error;
  auto dir = cli::defaultContentDir(env, &error);
  if (!dir)
    err << "shamble: " << error << "\n";
  else
    out = *dir;
  return bool(dir);
}

bool resolveDataDir(const Common& c, const cli::Environment& env, std::filesystem::path& out,
                    std::ostream& err) {
  // Works as resolveContent does, with the same contract: true with `out` set, or false with the
  // reason printed and `out` untouched.
  if (!c.dataDir.empty()) {
    out = c.dataDir;
    return true;
  }
  std::string error;
  auto dir = cli::defaultDataDir(env, &error);
  if (!dir)
    err << "shamble: " << error << "\n";
  else
    out = *dir;
  return bool(dir);
}

// Each subcommand: its options, declared on the command line, and what it does with them. `sub` is
// the subcommand as parsed, for telling which one was given.

struct Play {
  Common common;
  // Empty means "not given" for all of these except `shadows`, which starts at its default and so
  // always holds a valid choice.
  std::string scene, screenshot, script, record, size, stats, safeArea, shadows = "blobs";
  // Zero frames can only mean that --frames was not given, since CLI::PositiveNumber refuses 0 and
  // below.
  int frames = 0, width = 1280, height = 720;
  bool fullscreen = false, mute = false, passTimes = false;
  // Points into the parser, which owns the subcommand; null until declare() has run, and not to be
  // used once the parser is gone.
  CLI::App* sub = nullptr;

  void declare(CLI::App& cmd) {
    sub = cmd.add_subcommand("play", "Open the game window at the main menu, or at SCENE by name");
    sub->add_option("scene", scene, "A scene by name (of the build list, or any scene file)");
    sub->add_option("--frames", frames, "Run this many frames, write --screenshot, and exit")
        ->check(CLI::PositiveNumber);
    sub->add_option("--screenshot", screenshot, "PNG file of the last frame (with --frames)");
    sub->add_option("--script", script,
                    "A scenario file whose steps drive the input (with --frames), in a fresh temporary data "
                    "folder unless --data-dir is given")
        ->check(CLI::ExistingFile);
    sub->add_option(
        "--record", record,
        "Write the session down as a scenario file (its inputs, frame lengths and end state) that "
        "`shamble run` plays back");
    sub->add_option("--size", size, "Window size in pixels, WxH (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
              // The numbers are dropped here. A validator answers with an empty string to accept
              // or with a reason to refuse; what gets stored is the text, and execute() parses it
              // again.
              int w = 0, h = 0;
              return parseWindowSize(text, w, h)
                         ? ""
                         : "expected WxH between 64x64 and 16384x16384, such as 1280x720";
            },
            "WxH"));
    sub->add_option("--width", width, "Window width in pixels (default 1280)")->check(CLI::Range(64, 16384));
    sub->add_option("--height", height, "Window height in pixels (default 720)")
        ->check(CLI::Range(64, 16384));
    sub->add_option("--safe-area", safeArea,
                    "The screen's unsafe edges in pixels, L,T,R,B, as a phone with a notch reports them "
                    "(default none)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
              // Validates only, like --size: the insets read here are thrown away and read again
              // from the stored text in execute().
              engine::ScreenInsets insets;
              return parseInsets(text, insets) ? "" : "expected four pixel counts L,T,R,B such as 88,0,44,21";
            },
            "L,T,R,B"));
    sub->add_option("--stats", stats,
                    "Write the closing line's frame statistics (frames a second median and over the slowest "
                    "60 frames in a row, frame and busy times, the world's draw scale) to FILE as JSON");
    sub->add_flag("--pass-times", passTimes,
                  "Time each render pass and show them in the statistics (waits for the GPU after each "
                  "pass, so frames run a little slower)");
    sub->add_option("--shadows", shadows,
                    "blobs (default): a soft blob under each character and prop; map: real shadows from the "
                    "street's main light, which costs a quarter to a third of a frame on a slow device")
        ->check(CLI::IsMember({"blobs", "map"}));
    sub->add_flag("--fullscreen", fullscreen, "Fill the screen");
    sub->add_flag("--mute", mute, "No sound");
    addCommon(sub, common);
  }

  int execute(const cli::Environment& env, std::ostream& err) const {
#ifdef SHAMBLE_CLI_PLAY
    PlayOptions o;
    o.scene = scene;
    if (!resolveContent(common, env, o.contentDir, err)) return 2;
    // A scripted run keeps its settings and save in a folder of its own unless told otherwise, as
    // `run` does: its "settings" and "save" must never reach the player's.
    if (script.empty() || !common.dataDir.empty())
      if (!resolveDataDir(common, env, o.dataDir, err)) return 2;
    // When --script is given without --data-dir, o.dataDir is still empty at this point, and that
    // is how the player learns that it was given no folder.
    o.frames = frames;
    o.screenshot = screenshot;
    o.script = script;
    o.record = record;
    o.stats = stats;
    o.passTimes = passTimes;
    o.width = width;
    o.height = height;
    // --size wins over --width and --height: with `--size 800x600 --width 1000` both numbers are
    // overwritten and the window is 800 by 600. The result needs no check because the validator
    // has already accepted the same text.
    if (!size.empty()) parseWindowSize(size, o.width, o.height);
    o.fullscreen = fullscreen;
    o.mute = mute;
    // CLI::IsMember let through "blobs" or "map" alone, so anything but "map" here means blobs.
    o.shadowMap = shadows == "map";
    if (!safeArea.empty()) parseInsets(safeArea, o.safeArea);
    return runPlay(o);
#else
    (void)env;
    err << "shamble play: the desktop player is not part of this build\n";
    return 2;
#endif
  }
};

struct Run {
  Common common;
  std::vector<std::string> scenarios;
  bool trace = false;
  CLI::App* sub = nullptr;

  void declare(CLI::App& cmd) {
    sub = cmd.add_subcommand("run", "Run scenario files headless and check their expectations");
    sub->add_option("scenarios", scenarios, "Scenario files (SCENARIO.json...)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_flag("--trace", trace, "Print engine events one a line with the game time");
    addCommon(sub, common);
  }

  int execute(const cli::Environment& env, std::ostream& err) const {
#ifdef SHAMBLE_CLI_RUN
    RunOptions o;
    // CLI11 has already refused a missing list and files that do not exist, so there is at least
    // one entry here.
    for (const std::string& f : scenarios) o.files.push_back(f);
    if (!resolveContent(common, env, o.contentDir, err)) return 2;
    o.dataDir = common.dataDir;  // none given: each file gets a fresh folder, never the player's own
    o.trace = trace;
    // Interrupted, or its reader gone (`run --trace F | head`), a run still takes its scratch data
    // folders away with it.
    host::removeScratchOnSignals({SIGINT, SIGTERM, SIGHUP, SIGPIPE});
    return runScenarios(o);
#else
    (void)env;
    err << "shamble run: the scenario runner is not part of this build\n";
    return 2;
#endif
  }
};

struct Check {
  Common common;
  std::string dir;
  CLI::App* sub = nullptr;

  void declare(CLI::App& cmd) {
    sub = cmd.add_subcommand(
        "check",
        "Check every scene and template of the content; print each problem as FILE: OBJECT-PATH: "
        "COMPONENT.FIELD: reason");
    sub->add_option("content_dir", dir, "Content folder to check (default: --content)")
        ->check(CLI::ExistingDirectory);
    addCommon(sub, common);
  }

  int execute(const cli::Environment& env, std::ostream& out, std::ostream& err) const {
    // The positional folder wins over --content: `check A --content B` checks A. When it is given,
    // the default content folder is not looked up at all.
    std::filesystem::path content = dir;
    if (dir.empty() && !resolveContent(common, env, content, err)) return 2;
    return cli::checkCommand(content, out, err);
  }
};

struct Bake {
  Common common;
  std::vector<std::string> scenes;
  CLI::App* sub = nullptr;

  void declare(CLI::App& cmd) {
    sub = cmd.add_subcommand("bake", "Bake each scene's navigation mesh and store it beside the scene");
    sub->add_option("scenes", scenes, "Scenes by name (default: every scene file)");
    addCommon(sub, common);
  }

  int execute(const cli::Environment& env, std::ostream& out, std::ostream& err) const {
    std::filesystem::path content;
    // Scene names are passed on unchecked; an empty list is what tells bakeCommand to take every
    // scene file.
    if (!resolveContent(common, env, content, err)) return 2;
    return cli::bakeCommand(content, scenes, out, err);
  }
};

// `save show`, the one subcommand of `save`.
struct SaveShow {
  Common common;
  std::string file;
  CLI::App* sub = nullptr;

  void declare(CLI::App& cmd) {
    CLI::App* save = cmd.add_subcommand("save", "The save file");
    // `save` does nothing by itself, so giving it alone is an error of the parse and not a silent
    // success.
    save->require_subcommand(1);
    // `sub` is the inner `show`, not `save`, so that runCommandLine can test it like the other
    // subcommands.
    sub = save->add_subcommand("show", "Print the save file as JSON: {\"path\": P, \"slots\": [S0..S5]}");
    sub->add_option("--file", file, "Read this file instead of DATA-DIR/savedData.gd");
    addCommon(sub, common);
  }

  int execute(const cli::Environment& env, std::ostream& out, std::ostream& err) const {
    // With --file the data folder is never looked up, so showing a file works even where no home
    // folder is known.
    std::filesystem::path path = file;
    if (path.empty()) {
      std::filesystem::path data;
      if (!resolveDataDir(common, env, data, err)) return 2;
      path = data / "savedData.gd";
    }
    return cli::saveShowCommand(path, out, err);
  }
};

// Parses the arguments into the subcommands' options. The exit status when the run ends here: help
// or the version asked for (0), or arguments that make no sense (2, with the reason and the usage).
std::optional<int> parseArguments(CLI::App& cmd, const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
  // A misspelt subcommand would otherwise read as no subcommand at all.
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    try {
      // Called only for its exception; the subcommand it returns is not needed. "fly" throws and
      // ends with status 2, while a first argument starting with '-' skips this test and is left
      // to the parse.
      cmd.get_subcommand(args[0]);
    } catch (const CLI::OptionNotFound&) {
      err << "shamble: unknown subcommand \"" << args[0] << "\"\n" << cmd.help();
      return 2;
    }
  }
  // The help and version exceptions derive from CLI::ParseError, so they must be caught before it.
  // With the general handler first, --help would be reported as a wrong argument with status 2.
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    cmd.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CLI11 hands this on to the subcommand that was parsed, so `play --help` prints the options
    // of `play` and not the top-level list.
    out << cmd.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << cmd.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    // Some CLI11 messages span several lines. Joining them keeps the reason to the first line,
    // with the usage starting on the next.
    std::string reason = e.what();
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    err << "shamble: " << reason << "\n" << cmd.help();
    return 2;
  }
  // No status means that the parse went through and the caller should execute a subcommand.
  return std::nullopt;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const cli::Environment& env) {
  CLI::App cmd{"Shamble: a zombie shooter on a side-scrolling street, for touch screens.", "shamble"};
  // Exactly one subcommand per run, so at most one of the tests below can hold and their order
  // does not matter.
  cmd.require_subcommand(1);
  // The two literals are joined by the preprocessor's output, so SHAMBLE_VERSION must be defined
  // as a quoted string, not a bare number.
  cmd.set_version_flag("--version", "shamble " SHAMBLE_VERSION, "Print the version and exit");
  Play play;
  Run run;
  Check check;
  Bake bake;
  SaveShow saveShow;
  play.declare(cmd);  // in the order --help lists them
  run.declare(cmd);
  check.declare(cmd);
  bake.declare(cmd);
  saveShow.declare(cmd);

  if (std::optional<int> status = parseArguments(cmd, args, out, err)) return *status;
  // The `sub` pointers are set by declare(), so these tests are valid only after all the
  // declarations above.
  if (play.sub->parsed()) return play.execute(env, err);
  if (run.sub->parsed()) return run.execute(env, err);
  if (check.sub->parsed()) return check.execute(env, out, err);
  if (bake.sub->parsed()) return bake.execute(env, out, err);
  if (saveShow.sub->parsed()) return saveShow.execute(env, out, err);
  // Not reached in practice, since require_subcommand(1) turns a missing subcommand into a parse
  // error; it gives the function a value on every path.
  return 2;
}

int runCommandLine(int argc, const char* const* argv) {
  // Skips the program's name. An argc of 0 is allowed by the language, and then the range must
  // start at argv itself, or its start would lie past its end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return runCommandLine(args, std::cout, std::cerr, cli::Environment::current());
}

}  // namespace app
