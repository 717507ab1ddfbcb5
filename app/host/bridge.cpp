/*
 * Lets a driver such as a scenario run act on a running game: load scenes, create objects, feed
 * input, find where to touch an object, and read or write the save. Input goes to the one
 * registered observer first, if it watches this app, and then into the app's input state.
 * Functions that build scenes or objects collect problems from the content and hand them back as
 * text through `error`, adding to the caller's ids only after success. The observer and its app
 * are kept in file-wide variables, so one app at a time can be observed.
 */
#include "app/host/bridge.h"

#include "engine/content/content.h"
#include "engine/input/input.h"
#include "engine/physics/camera.h"
#include "engine/ui/graphic.h"
#include "game/save/save_file.h"
#include "game/save/save_show.h"

namespace app::host {
namespace {

engine::content::Content& contentOf(engine::App& app) {
  engine::content::Content* c = engine::content::installed(app.world());
  // An app without content is a mistake in how it was set up, not in a scenario, hence an
  // exception and not an error text.
  if (!c) throw std::logic_error("the scenario app has no content");
  return *c;
}

// How problems name a scene given inside the scenario file.
constexpr const char* kInlineLabel = "inline scene";

engine::InputState& inputOf(engine::App& app) {
  return engine::installInput(app.world()).state();
}

engine::TouchPhase touchPhase(Phase p) {
  switch (p) {
    case Phase::Down:
      return engine::TouchPhase::Began;
    case Phase::Move:
      return engine::TouchPhase::Moved;
    case Phase::Up:
      return engine::TouchPhase::Ended;
  }
  // Reached only by a value outside the enum; ending the touch leaves no finger held down.
  return engine::TouchPhase::Ended;
}

// The one observer and the app it watches.
engine::App* observedApp = nullptr;
// Neither pointer is owned. The pair is set and cleared together by observeInput, which must be
// called with null before the observer is destroyed.
InputObserver* observer = nullptr;

// Null for any other app, so input fed to a second app is not reported to an observer of the
// first.
InputObserver* observing(engine::App& app) {
  return &app == observedApp ? observer : nullptr;
}

}  // namespace

void observeInput(engine::App& app, InputObserver* o) {
  // A null observer clears the app too, whatever `app` is passed.
  observedApp = o ? &app : nullptr;
  observer = o;
}

void noteCall(engine::App& app, const std::string& path, const std::string& operation) {
  // Changes nothing in the app; it only tells the observer about a call that was made.
  if (InputObserver* o = observing(app)) o->called(path, operation);
}

// Takes a scene by name or a whole scene given as an object. `ids` is filled only after the scene
// has loaded; on failure it is left as it was and `error` says why.
bool loadScene(engine::App& app, const engine::Value& scene, IdMap& ids, std::string* error) {
  engine::content::Content& content = contentOf(app);
  engine::World& world = app.world();
  std::string name;
  int buildIndex = -1;
  if (scene.is_string()) {
    name = scene.get<std::string>();
    const auto& list = world.buildList();
    auto it = std::find(list.begin(), list.end(), name);
    // The index is the place in the build list: the second name gives 1. A scene that is not in
    // the list can still be loaded, with -1.
    buildIndex = it == list.end() ? -1 : int(it - list.begin());
  } else if (scene.is_object()) {
    engine::content::ProblemList problems;
    name = content.addInlineScene(scene, kInlineLabel, problems);
    if (name.empty()) {
      *error = problems.text();
      return false;
    }
    buildIndex = content.inlineBuildIndex(name).value_or(1);
  } else {
    *error = "\"scene\" is a scene name or an inline scene file";
    return false;
  }
  std::string why;
  if (!world.loadSceneNow(name, buildIndex, &why)) {
    *error = why.empty() ? "scene \"" + name + "\" could not be built" : why;
    // The builder puts the content folder in front of every file; an inline scene has none.
    const std::string inlineLabel = (content.dir() / kInlineLabel).string();
    // With the content in /c, "/c/inline scene: X" becomes "inline scene: X", wherever it occurs
    // in the text.
    for (size_t at; (at = error->find(inlineLabel)) != std::string::npos;)
      error->replace(at, inlineLabel.size(), kInlineLabel);
    return false;
  }
  // Adds to the map, so ids from earlier scenes stay; one that is used again now points to the new
  // object.
  for (auto& [id, obj] : content.sceneIds()) ids[id] = obj;
  return true;
}

engine::SceneObject* createObject(engine::App& app, const engine::Value& object, engine::Transform* parent,
                                  IdMap& ids, std::string* error) {
  engine::content::ProblemList problems;
  // Collected apart from the caller's map, so a failed creation leaves no ids behind in it.
  engine::content::IdMap made;
  engine::SceneObject* o =
      contentOf(app).createObject(app.world(), object, parent, "create", problems, &made);
  if (!o) {
    *error = problems.text();
    return nullptr;
  }
  for (auto& [id, obj] : made) ids[id] = obj;
  return o;
}

engine::SceneObject* spawnTemplate(engine::App& app, const std::string& templateName,
                                   const engine::Value& overrides, std::optional<engine::Vec3> position,
                                   std::optional<engine::Quat> rotation, engine::Transform* parent,
                                   std::string* error) {
  // The label "spawn NAME" stands where a file name would in the problems, since there is no file
  // to point at. Returns null with `error` set on failure.
  engine::content::ProblemList problems;
  engine::SceneObject* o = contentOf(app).spawn(app.world(), templateName, overrides, position, rotation,
                                                parent, "spawn " + templateName, problems);
  if (!o) *error = problems.text();
  return o;
}

void feedPointer(engine::App& app, Phase phase, engine::Vec2 at) {
  // The observer hears of the input before the state changes, here and in feedTouch and feedKey.
  if (InputObserver* o = observing(app)) o->pointer(phase, at);
  engine::InputState& in = inputOf(app);
  switch (phase) {
    case Phase::Down:
      in.pointerDown(at);
      break;
    case Phase::Move:
      in.pointerMove(at);
      break;
    case Phase::Up:
      in.pointerUp(at);
      break;
  }
}

void feedTouch(engine::App& app, int finger, Phase phase, engine::Vec2 at) {
  if (InputObserver* o = observing(app)) o->touch(finger, phase, at);
  inputOf(app).touch(finger, touchPhase(phase), at);
}

void feedKey(engine::App& app, const std::string& key, bool down) {
  if (InputObserver* o = observing(app)) o->key(key, down);
  if (down)
    inputOf(app).keyDown(key);
  else
    inputOf(app).keyUp(key);
}

std::optional<engine::Vec2> screenPointOf(engine::App& app, engine::SceneObject& object, std::string* error,
                                          bool* behind) {
  // A widget is touched at the centre of its rectangle; anything else where the main camera sees it.
  if (auto* widget = object.getComponent<engine::Graphic>()) {
    // A widget with an empty rectangle has no centre to touch, so it falls through to the camera
    // like any other object.
    engine::ui::ScreenRect r = widget->screenRect();
    if (r.w > 0 && r.h > 0) return r.centre();
  }
  engine::Camera* camera = engine::Camera::main(app.world());
  if (!camera) {
    *error = "no main camera";
    return std::nullopt;
  }
  engine::Vec3 p = camera->worldToScreenPoint(object.transform().position());
  // A depth of zero or less is not in front of the camera, and x and y would then name a
  // misleading point on the screen. `behind` is optional and is only ever set to true, so the
  // caller must start it at false; it tells this case apart from a missing camera.
  if (p.z <= 0) {
    if (behind) *behind = true;
    *error = "\"" + object.name() + "\" is behind the main camera";
    return std::nullopt;
  }
  return engine::Vec2{p.x, p.y};
}

bool writeSave(engine::App& app, const engine::Value& slots, std::string* error) {
  // Refuses before touching the file, since another running game on the same folder could
  // overwrite it or be overwritten.
  if (!app.ownsDataFolder()) {
    *error = "another game is running on the data folder " + app.persistentDataPath();
    return false;
  }
  return game::writeSaveSlotsJson(game::saveFilePath(app.persistentDataPath()), slots, error);
}

engine::Value readSave(engine::App& app, std::string* error) {
  auto slots = game::readSaveSlotsJson(game::saveFilePath(app.persistentDataPath()));
  // `error` may be null here. The empty Value returned on failure does not say why, so a caller
  // who needs the reason must pass `error`.
  if (!slots && error) *error = slots.error();
  return slots ? *slots : engine::Value();
}

bool saveExists(engine::App& app) {
  // With an error code the check does not throw on a file system error: a folder that cannot be
  // read counts as having no save.
  std::error_code ec;
  return std::filesystem::exists(game::saveFilePath(app.persistentDataPath()), ec);
}

}  // namespace app::host
