/*
 * Opens a content folder and connects it to an app: the asset store gets a loader for each kind of
 * asset, and the world gets its build list, its scene builder and, if it has a navigation system,
 * a way to find stored meshes. install() checks the folder and the build list before it touches
 * the app, so a failed call changes nothing there. The template loader and a world system share
 * ownership of the content; the other callbacks that need it hold weak pointers and lock them at
 * each call. installed() finds the content again through that world system.
 */
#include <filesystem>

#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/model_loader.h"
#include "engine/content/picture_loader.h"
#include "engine/content/value_forms.h"
#include "engine/nav/navigation_system.h"

namespace engine::content {
namespace {

// Keeps the content reachable from the world (and alive as long as the world is).
class ContentHolder : public WorldSystem {
 public:
  explicit ContentHolder(std::shared_ptr<Content> c) : content(std::move(c)) {}
  std::shared_ptr<Content> content;
};

// Asset names come from content files: none may reach outside its folder. Files are named in
// problems as the content folder holds them ("sounds/x.wav"), like every other content file.
AssetStore::Loader checkedName(const char* kind, const std::filesystem::path& dir, AssetStore::Loader inner) {
  // Joining an empty name adds the closing separator, so what is cut from messages is "game/" and
  // not "game": "game/sounds/x.wav" becomes "sounds/x.wav".
  std::string prefix = (dir / "").string();
  return [kind, prefix, inner = std::move(inner)](const std::string& name,
                                                  std::string* error) -> std::shared_ptr<Asset> {
    if (std::string why = checkContentName(name); !why.empty()) {
      if (error) *error = std::string(kind) + " name " + why;
      return nullptr;
    }
    auto asset = inner(name, error);
    if (!asset && error)
      for (std::size_t at; (at = error->find(prefix)) != std::string::npos;) error->erase(at, prefix.size());
    return asset;
  };
}

// A clip loader that, while `whole` says so, decodes every clip it loads.
AssetStore::Loader wholeClips(AssetStore::Loader load, ReadWhole whole) {
  return [load = std::move(load), whole = std::move(whole)](const std::string& name,
                                                            std::string* error) -> std::shared_ptr<Asset> {
    std::shared_ptr<Asset> asset = load(name, error);
    // A failed load gives a null clip here and passes through with the error the inner loader set;
    // `whole` is asked only once a clip is there.
    if (auto clip = std::dynamic_pointer_cast<const AudioClip>(asset); clip && whole()) {
      Result<std::shared_ptr<const audio::PcmData>> samples = clip->decode();
      // A clip that does not decode is refused only when it is audible; otherwise it is returned
      // as loaded.
      if (!samples && clip->audible()) {
        if (error) *error = samples.error();
        return nullptr;
      }
    }
    return asset;
  };
}

}  // namespace

std::shared_ptr<Content> install(App& app, const std::filesystem::path& dir, ProblemList& problems) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    problems.add({dir.string(), 0, 0, "", "", "", "no such content folder"});
    return nullptr;
  }
  auto content = std::make_shared<Content>(dir);
  // A list of its own, because `problems` may already hold entries from earlier work that must not
  // count as a failure of this build list.
  ProblemList local;
  std::vector<std::string> scenes = content->buildList(local);
  if (!local.empty()) {
    problems.append(local);
    return nullptr;
  }
  AssetStore& assets = app.assets();
  assets.setLoader("template",
                   [content](const std::string& name, std::string* error) -> std::shared_ptr<Asset> {
                     return content->loadTemplate(name, error);
                   });
  // Runs read the headers of pictures, sounds and models' pictures; the checker (readsWhole) all of them.
  ReadWhole whole = [weak = std::weak_ptr<Content>(content)] {
    // Asked at each load rather than once here, so a later change of the answer takes effect. With
    // the content gone the answer is no.
    auto c = weak.lock();
    return c && c->readsWhole();
  };
  // The name check is outermost: a bad name never reaches the disk, and the folder is also cut
  // from decoding errors. The model loader checks names itself.
  assets.setLoader("clip", checkedName("clip", dir, wholeClips(clipLoader(dir / "sounds"), whole)));
  assets.setLoader("sprite", spriteLoader(dir / "pictures", whole));
  assets.setLoader("texture", textureLoader(dir / "pictures", whole));
  assets.setLoader("model", modelLoader(dir / "models", whole));
  assets.setLoader("controller", checkedName("controller", dir, controllerLoader(dir / "controllers")));

  World& world = app.world();
  world.setBuildList(std::move(scenes));
  world.setSceneBuilder(
      [weak = std::weak_ptr<Content>(content)](World& w, const std::string& name, std::string* error) {
        auto c = weak.lock();
        if (!c) return false;
        ProblemList found;
        if (c->buildScene(w, name, found)) {
          // Set only after the scene was built.
          if (auto* nav = w.system<NavigationSystem>()) nav->setExcluded(c->navigationExcluded());
          return true;
        }
        if (error) {
          *error = found.text(c->dir());
          if (!error->empty() && error->back() == '\n') error->pop_back();
        }
        return false;
      });
  if (auto* nav = world.system<NavigationSystem>())
    nav->setStoredMeshLocator([weak = std::weak_ptr<Content>(content)](const SceneInfo& scene) {
      auto c = weak.lock();
      return c ? c->storedMeshFile(scene.name) : std::nullopt;
    });
  world.addSystem(std::make_unique<ContentHolder>(content));
  return content;
}

Content* installed(const World& world) {
  // Null until install() has succeeded for this world.
  auto* holder = world.system<ContentHolder>();
  return holder ? holder->content.get() : nullptr;
}

}  // namespace engine::content
