#include "app/cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/cli/commands.h"
#include "engine/core/app.h"

#if defined(SHAMBLE_WITH_RUN) && __has_include("app/run/run.h")
#include "app/run/run.h"
#define SHAMBLE_CLI_RUN 1
#endif
#if defined(SHAMBLE_WITH_PLAY) && __has_include("app/play/play.h")
#include "app/play/play.h"
#define SHAMBLE_CLI_PLAY 1
#endif

namespace app {
namespace {

// "1280x720" as a window size, each side within what a window can be.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// "0,0,44,21" as a screen's safe-area insets (left, top, right, bottom), pixels of 0 to 4096 each.
bool parseInsets(const std::string& text, engine::ScreenInsets& insets) {
  float l = 0, t = 0, r = 0, b = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &l, &t, &r, &b, &rest) != 4) return false;
  for (float v : {l, t, r, b})
    if (!(v >= 0 && v <= 4096)) return false;
  insets = {l, t, r, b};
  return true;
}

struct Common {
  std::string dataDir, content;
};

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

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const cli::Environment& env) {
  CLI::App cmd{"Shamble: a zombie shooter on a side-scrolling street, for touch screens.", "shamble"};
  cmd.require_subcommand(1);
  cmd.set_version_flag("--version", "shamble " SHAMBLE_VERSION, "Print the version and exit");

  Common playCommon, runCommon, checkCommon, bakeCommon, saveCommon;

  CLI::App* play = cmd.add_subcommand("play", "Open the game window at the main menu, or at SCENE by name");
  std::string playScene, screenshot, script, record;
  int frames = 0, width = 1280, height = 720;
  bool fullscreen = false, mute = false;
  play->add_option("scene", playScene, "A scene by name (of the build list, or any scene file)");
  play->add_option("--frames", frames, "Run this many frames, write --screenshot, and exit")
      ->check(CLI::PositiveNumber);
  play->add_option("--screenshot", screenshot, "PNG file of the last frame (with --frames)");
  play->add_option("--script", script, "A scenario file whose steps drive the input (with --frames)")
      ->check(CLI::ExistingFile);
  play->add_option("--record", record,
                   "Write the session down as a scenario file (its inputs, frame lengths and end state) that "
                   "`shamble run` plays back");
  std::string size;
  play->add_option("--size", size, "Window size in pixels, WxH (default 1280x720)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            int w = 0, h = 0;
            return parseWindowSize(text, w, h)
                       ? ""
                       : "expected WxH between 64x64 and 16384x16384, such as 1280x720";
          },
          "WxH"));
  play->add_option("--width", width, "Window width in pixels (default 1280)")->check(CLI::Range(64, 16384));
  play->add_option("--height", height, "Window height in pixels (default 720)")->check(CLI::Range(64, 16384));
  std::string safeArea;
  play->add_option(
          "--safe-area", safeArea,
          "The screen's unsafe edges in pixels, L,T,R,B, as a phone with a notch reports them (default "
          "none)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            engine::ScreenInsets insets;
            return parseInsets(text, insets) ? "" : "expected four pixel counts L,T,R,B such as 88,0,44,21";
          },
          "L,T,R,B"));
  play->add_flag("--fullscreen", fullscreen, "Fill the screen");
  play->add_flag("--mute", mute, "No sound");
  addCommon(play, playCommon);

  CLI::App* run = cmd.add_subcommand("run", "Run scenario files headless and check their expectations");
  std::vector<std::string> scenarios;
  bool trace = false;
  run->add_option("scenarios", scenarios, "Scenario files (SCENARIO.json...)")
      ->required()
      ->check(CLI::ExistingFile);
  run->add_flag("--trace", trace, "Print engine events one a line with the game time");
  addCommon(run, runCommon);

  CLI::App* check = cmd.add_subcommand(
      "check",
      "Check every scene and template of the content; print each problem as FILE: OBJECT-PATH: "
      "COMPONENT.FIELD: reason");
  std::string checkDir;
  check->add_option("content_dir", checkDir, "Content folder to check (default: --content)")
      ->check(CLI::ExistingDirectory);
  addCommon(check, checkCommon);

  CLI::App* bake =
      cmd.add_subcommand("bake", "Bake each scene's navigation mesh and store it beside the scene");
  std::vector<std::string> bakeScenes;
  bake->add_option("scenes", bakeScenes, "Scenes by name (default: every scene file)");
  addCommon(bake, bakeCommon);

  CLI::App* save = cmd.add_subcommand("save", "The save file");
  save->require_subcommand(1);
  CLI::App* show =
      save->add_subcommand("show", "Print the save file as JSON: {\"path\": P, \"slots\": [S0..S5]}");
  std::string saveFile;
  show->add_option("--file", saveFile, "Read this file instead of DATA-DIR/savedData.gd");
  addCommon(show, saveCommon);

  // A misspelt subcommand would otherwise read as no subcommand at all.
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    try {
      cmd.get_subcommand(args[0]);
    } catch (const CLI::OptionNotFound&) {
      err << "shamble: unknown subcommand \"" << args[0] << "\"\n" << cmd.help();
      return 2;
    }
  }
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    cmd.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << cmd.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << cmd.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string reason = e.what();
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    err << "shamble: " << reason << "\n" << cmd.help();
    return 2;
  }

  if (check->parsed()) {
    std::filesystem::path dir;
    if (!checkDir.empty())
      dir = checkDir;
    else if (!resolveContent(checkCommon, env, dir, err))
      return 2;
    return cli::checkCommand(dir, out, err);
  }
  if (bake->parsed()) {
    std::filesystem::path dir;
    if (!resolveContent(bakeCommon, env, dir, err)) return 2;
    return cli::bakeCommand(dir, bakeScenes, out, err);
  }
  if (show->parsed()) {
    std::filesystem::path file = saveFile;
    if (file.empty()) {
      std::filesystem::path data;
      if (!resolveDataDir(saveCommon, env, data, err)) return 2;
      file = data / "savedData.gd";
    }
    return cli::saveShowCommand(file, out, err);
  }
  if (run->parsed()) {
#ifdef SHAMBLE_CLI_RUN
    RunOptions o;
    for (const std::string& f : scenarios) o.files.push_back(f);
    if (!resolveContent(runCommon, env, o.contentDir, err)) return 2;
    o.dataDir = runCommon.dataDir;  // none given: each file gets a fresh folder, never the player's own
    o.trace = trace;
    return runScenarios(o);
#else
    err << "shamble run: the scenario runner is not part of this build\n";
    return 2;
#endif
  }
  if (play->parsed()) {
#ifdef SHAMBLE_CLI_PLAY
    PlayOptions o;
    o.scene = playScene;
    if (!resolveContent(playCommon, env, o.contentDir, err)) return 2;
    if (!resolveDataDir(playCommon, env, o.dataDir, err)) return 2;
    o.frames = frames;
    o.screenshot = screenshot;
    o.script = script;
    o.record = record;
    if (!size.empty()) parseWindowSize(size, width, height);
    o.width = width;
    o.height = height;
    o.fullscreen = fullscreen;
    o.mute = mute;
    if (!safeArea.empty()) parseInsets(safeArea, o.safeArea);
    return runPlay(o);
#else
    err << "shamble play: the desktop player is not part of this build\n";
    return 2;
#endif
  }
  return 2;
}

int runCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return runCommandLine(args, std::cout, std::cerr, cli::Environment::current());
}

}  // namespace app
