#pragma once
// What the hosts (the scenario runner and the desktop player) share besides the app: scenes and objects
// from content, the input they feed, the screen point of an object, and the save file.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/app.h"

namespace app::host {

using IdMap = std::map<std::string, engine::Ref<engine::SceneObject>>;

/// Loads a scene of the build list by name, or an inline scene file (with an optional "buildIndex").
/// The scene file's ids become usable as #id.
bool loadScene(engine::App& app, const engine::Value& scene, IdMap& ids, std::string* error);
/// Adds an object (or a template instance) given in the scene format.
engine::SceneObject* createObject(engine::App& app, const engine::Value& object, engine::Transform* parent,
                                  IdMap& ids, std::string* error);
/// Copies a template into the scene with overrides in the scene format's "override" form.
engine::SceneObject* spawnTemplate(engine::App& app, const std::string& templateName,
                                   const engine::Value& overrides, std::optional<engine::Vec3> position,
                                   std::optional<engine::Quat> rotation, engine::Transform* parent,
                                   std::string* error);

enum class Phase { Down, Move, Up };

/// Sees every input a host feeds an app, in order, and the operations a host's keyboard help calls on
/// the game's behalf: what a recording of the session needs.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void pointer(Phase phase, engine::Vec2 at) = 0;
  virtual void touch(int finger, Phase phase, engine::Vec2 at) = 0;
  virtual void key(const std::string& key, bool down) = 0;
  /// `path` names the component as a scenario path does (a class name: its one component in the scene).
  virtual void called(const std::string& path, const std::string& operation) = 0;
};
/// From now on `observer` sees what is fed to `app`; null stops it. One observer at a time.
void observeInput(engine::App& app, InputObserver* observer);
/// Tells the observer, if any, that a host called `path`.`operation` for the player.
void noteCall(engine::App& app, const std::string& path, const std::string& operation);
/// The primary pointer (left button and first touch together).
void feedPointer(engine::App& app, Phase phase, engine::Vec2 at);
/// One finger of the touch list (finger 0 also drives the primary pointer).
void feedTouch(engine::App& app, int finger, Phase phase, engine::Vec2 at);
void feedKey(engine::App& app, const std::string& key, bool down);
/// The screen point of an object as the main camera sees it (the centre of a widget's rectangle).
/// None with `error` set when there is no main camera or the object is behind it (`behind` set).
std::optional<engine::Vec2> screenPointOf(engine::App& app, engine::SceneObject& object, std::string* error,
                                          bool* behind = nullptr);

/// Writes a save file from slots as `shamble save show` prints them.
bool writeSave(engine::App& app, const engine::Value& slots, std::string* error);
/// The save file's slots as `save show` prints them; null when there is no file.
engine::Value readSave(engine::App& app, std::string* error);
/// Whether there is a save file in the app's data folder (a damaged one counts).
bool saveExists(engine::App& app);

}  // namespace app::host
