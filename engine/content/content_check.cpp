#include "engine/content/content_check.h"

#include <algorithm>
#include <set>

#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/model_loader.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/scene_navigation.h"
#include "engine/nav/standing_check.h"
#include "engine/picture/png_read.h"

namespace engine::content {
namespace {

std::vector<std::string> jsonNames(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json" && e.is_regular_file(ec)) out.push_back(e.path().stem().string());
  // Directory order is unspecified, and checkContent runs a binary search over these names.
  std::sort(out.begin(), out.end());
  return out;
}

std::string meshLabel(const std::string& scene) {
  return "scenes/" + scene + ".navmesh";
}

// A world that never runs: its batch is opened and never closed, so that what is built in it never
// comes to life.
// Every asset a checked scene or template names is read whole, as a host that draws and plays it would.
struct ReadingWhole {
  explicit ReadingWhole(Content& c) : content(c), was(c.readsWhole()) { c.setReadWhole(true); }
  ~ReadingWhole() { content.setReadWhole(was); }
  ReadingWhole(const ReadingWhole&) = delete;
  ReadingWhole& operator=(const ReadingWhole&) = delete;
  Content& content;
  bool was;
};

// A world that never runs: its batch is opened and never closed, so that what is built in it never
// comes to life.
struct DeadWorld {
  World world;
  DeadWorld() { world.beginBatch(); }
};

void checkStoredMeshOf(Content& content, const std::string& name, const World& world, ProblemList& problems) {
  auto file = content.storedMeshFile(name);
  std::error_code ec;
  if (!file || !std::filesystem::exists(*file, ec)) return;  // none stored: loading bakes it
  // navigationExcluded belongs to the scene built last, so this must run before the content builds
  // another one; otherwise the hash would be made with the wrong exclusions.
  SceneNavInput input = sceneNavInput(world, content.navigationExcluded());
  StoredMeshStatus status = checkStoredMesh(*file, input.inputHash);
  if (status.state == StoredMeshState::OutOfDate)
    problems.add(
        {meshLabel(name), 0, 0, "", "", "",
         "the stored navigation mesh no longer matches the scene's static geometry; run `shamble bake " +
             name + "`"});
  else if (status.state == StoredMeshState::Unreadable) {
    std::string why = status.reason;
    // The label already names the file, so a leading path is cut, along with the two characters of
    // ": ". For "c/scenes/a.navmesh: too short" that is 18 + 2 characters, which leaves "too
    // short".
    if (why.rfind(file->string() + ": ", 0) == 0) why.erase(0, file->string().size() + 2);
    problems.add({meshLabel(name), 0, 0, "", "", "",
                  "unusable stored navigation mesh (" + why + "); run `shamble bake " + name + "`"});
  }
}

// Every asset file that ships is read whole, referenced or not: a truncated picture or a damaged clip is
// reported here, with its name, and not found later in play. Reasons a scene already reported for the same
// file are not repeated.
void checkAssetFiles(const Content& content, ProblemList& problems) {
  std::set<std::string> known;
  for (const Problem& p : problems.all()) known.insert(p.reason);
  auto sweep = [&](const char* folder, const char* extension,
                   const std::function<std::string(const std::filesystem::path&)>& read) {
    std::filesystem::path dir = content.dir() / folder;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().extension() == extension) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::string why = read(file);
      if (why.empty()) continue;
      std::string label = std::string(folder) + "/" + file.filename().string();
      for (std::size_t at; (at = why.find(file.string())) != std::string::npos;)
        why.replace(at, file.string().size(), label);
      if (known.count(why)) continue;
      if (why.rfind(label + ": ", 0) == 0) why.erase(0, label.size() + 2);
      problems.add({label, 0, 0, "", "", "", why});
    }
  };
  auto byLoader = [](const AssetStore::Loader& load) {
    return [load](const std::filesystem::path& file) {
      std::string error;
      if (load(file.stem().string(), &error)) return std::string();
      return error.empty() ? std::string("cannot be read") : error;
    };
  };
  std::uint64_t pictureBytes = 0;
  sweep("pictures", ".png", [&](const std::filesystem::path& file) {
    Result<picture::Size> size = picture::checkPngFile(file);
    if (size) pictureBytes += picture::decodedBytes(std::uint64_t(size->width), std::uint64_t(size->height));
    return size.error();
  });
  // Each picture a phone takes, and all of them together too.
  if (pictureBytes > picture::kMaxBytes)
    problems.add({"pictures", 0, 0, "", "", "",
                  "the pictures decode to " + std::to_string(pictureBytes >> 20) +
                      " MiB together, more than the " + std::to_string(picture::kMaxBytes >> 20) +
                      " MiB a phone gives them"});
  // A run reads only the headers of the pictures inside models; the check decodes every one.
  const auto models = byLoader(modelLoader(content.dir() / "models", [] { return true; }));
  sweep("models", ".glb", models);
  sweep("models", ".gltf", models);
  // A clip is loaded from its headers alone and decoded where it is played: here it is decoded whole.
  auto decodeClip = [](const std::filesystem::path& file) {
    std::string error;
    std::shared_ptr<AudioClip> clip = readClipFile(file, &error);
    if (!clip) return error;
    return clip->decode().error();
  };
  sweep("sounds", ".ogg", decodeClip);
  sweep("sounds", ".wav", decodeClip);
  sweep("controllers", ".json", byLoader(controllerLoader(content.dir() / "controllers")));
}

}  // namespace

std::string CheckResult::summary() const {
  std::string s = "checked " + std::to_string(scenes) + (scenes == 1 ? " scene" : " scenes") + " and " +
                  std::to_string(templates) + (templates == 1 ? " template" : " templates") + ": ";
  if (problems.empty()) return s + "no problems";
  return s + std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems");
}

std::vector<std::string> sceneFileNames(const Content& content) {
  return jsonNames(content.dir() / "scenes");
}
std::vector<std::string> templateFileNames(const Content& content) {
  return jsonNames(content.dir() / "templates");
}

ProblemList checkScene(Content& content, const std::string& name, StoredMeshCheck mesh) {
  ReadingWhole whole(content);
  ProblemList problems;
  DeadWorld dead;
  // As a load would see it: the build list and the scene's own name and build index, for the checks
  // that compare a scene with the others.
  ProblemList ignored;
  const std::vector<std::string>& build = content.buildList(ignored);
  dead.world.setBuildList(build);
  auto listed = std::find(build.begin(), build.end(), name);
  int index = listed != build.end() ? static_cast<int>(listed - build.begin()) : -1;
  if (std::optional<int> own = content.inlineBuildIndex(name)) index = *own;
  dead.world.setActiveScene({name, index});
  // Where things may stand: on the mesh stored for the scene when it is current, as loading uses it.
  dead.world.addSystem(std::make_unique<StandingCheck>(
      dead.world, [&content] { return content.navigationExcluded(); },
      [&content, name](const SceneNavInput& input) -> std::optional<NavMesh> {
        auto file = content.storedMeshFile(name);
        std::error_code ec;
        if (!file || !std::filesystem::exists(*file, ec)) return std::nullopt;
        auto stored = loadNavMesh(*file, input.inputHash);
        if (!stored) return std::nullopt;
        return *std::move(stored);
      }));
  if (content.buildScene(dead.world, name, problems) && mesh == StoredMeshCheck::Report)
    checkStoredMeshOf(content, name, dead.world, problems);
  return problems;
}

CheckResult checkContent(Content& content) {
  CheckResult r;
  ReadingWhole whole(content);
  const std::vector<std::string>& build = content.buildList(r.problems);
  std::vector<std::string> scenes = sceneFileNames(content);
  for (const std::string& name : build)
    if (!std::binary_search(scenes.begin(), scenes.end(), name))
      r.warnings.push_back("build.json: scene \"" + name + "\" has no file " + Content::sceneLabel(name) +
                           " yet");
  for (const std::string& name : templateFileNames(content)) {
    std::string ignored;
    content.loadTemplate(name, &ignored);
    r.problems.append(content.templateProblems(name));
    ++r.templates;
  }
  for (const std::string& name : scenes) {
    r.problems.append(checkScene(content, name));
    ++r.scenes;
  }
  checkAssetFiles(content, r.problems);
  return r;
}

std::optional<Baked> bakeScene(Content& content, const std::string& name, ProblemList& problems) {
  DeadWorld dead;
  ProblemList found;
  if (!content.buildScene(dead.world, name, found)) {
    problems.append(found);
    return std::nullopt;
  }
  auto file = content.storedMeshFile(name);
  if (!file) {
    problems.add(
        {Content::sceneLabel(name), 0, 0, "", "", "", "the scene has no file to store a mesh beside"});
    return std::nullopt;
  }
  SceneNavInput input = sceneNavInput(dead.world, content.navigationExcluded());
  if (input.geometry.empty()) {
    Baked skipped{"", true};
    std::error_code ec;
    if (std::filesystem::remove(*file, ec)) skipped.file = file->string();
    if (ec) {
      problems.add({meshLabel(name), 0, 0, "", "", "", "cannot remove the stale mesh: " + ec.message()});
      return std::nullopt;
    }
    return skipped;
  }
  auto baked = bakeNavMesh(input.geometry, input.settings);
  if (!baked) {
    problems.add({meshLabel(name), 0, 0, "", "", "", "bake failed: " + baked.error()});
    return std::nullopt;
  }
  if (std::string why; !saveNavMesh(*baked, *file, &why)) {
    problems.add({meshLabel(name), 0, 0, "", "", "", why});
    return std::nullopt;
  }
  return Baked{file->string(), false};
}

}  // namespace engine::content
