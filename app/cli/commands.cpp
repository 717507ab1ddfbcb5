/*
 * Carries out check, bake and save show once the command line has settled on folders and names.
 * The first two build an app around the content folder, take the content installed in its world
 * and let the engine do the work; the third reads a file without any app. Results go to `out`,
 * warnings and failures to `err`, and the status is 0 or 1.
 */
#include "app/cli/commands.h"

#include "app/host/host.h"
#include "engine/content/content_check.h"
#include "game/save/save_show.h"

namespace app::cli {
namespace {

// The checker and the bake need the app's asset loaders, not its data folder: none is made.
std::unique_ptr<engine::App> contentApp(const std::filesystem::path& contentDir, std::ostream& err) {
  // Prints the reason itself and returns null, so callers only have to return 1.
  std::string error;
  auto app = host::makeApp(engine::AppConfig{}, contentDir, &error);
  if (!app) err << error << "\n";
  return app;
}

}  // namespace

int checkCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
  auto app = contentApp(contentDir, err);
  if (!app) return 1;
  engine::content::Content* content = engine::content::installed(app->world());
  engine::content::CheckResult r = engine::content::checkContent(*content);
  // Warnings go to `err` and leave the status alone; problems decide it.
  for (const std::string& w : r.warnings) err << "warning: " << w << "\n";
  out << r.problems.text(contentDir) << r.summary() << "\n";
  return r.problems.empty() ? 0 : 1;
}

int bakeCommand(const std::filesystem::path& contentDir, const std::vector<std::string>& scenes,
                std::ostream& out, std::ostream& err) {
  auto app = contentApp(contentDir, err);
  if (!app) return 1;
  engine::content::Content* content = engine::content::installed(app->world());
  std::vector<std::string> names = scenes.empty() ? engine::content::sceneFileNames(*content) : scenes;
  // A scene that fails is counted and the loop goes on, so one bad scene does not keep the rest
  // from being baked.
  int failed = 0;
  for (const std::string& name : names) {
    engine::content::ProblemList problems;
    std::optional<engine::content::Baked> baked = engine::content::bakeScene(*content, name, problems);
    if (!baked) {
      err << problems.text(contentDir);
      ++failed;
    } else if (baked->nothingToWalkOn) {
      // Counts as success, not failure: a menu, for example, needs no mesh.
      out << "not baked " << name << ": nothing to walk on (no static collider)";
      if (!baked->file.empty()) out << "; removed the old " << baked->file;
      out << "\n";
    } else {
      out << "baked " << name << ": " << baked->file << "\n";
    }
  }
  if (failed) err << failed << (failed == 1 ? " scene was" : " scenes were") << " not baked\n";
  return failed ? 1 : 0;
}

int saveShowCommand(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto text = game::saveShowJson(file);
  if (!text) {
    err << "shamble save show: " << text.error() << "\n";
    return 1;
  }
  out << *text;
  // Ends the output with a newline without doubling one that is already there.
  if (!text->empty() && text->back() != '\n') out << "\n";
  return 0;
}

}  // namespace app::cli
