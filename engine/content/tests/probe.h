#pragma once
// Components and a content folder for the loader's tests.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/content.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_assets.h"

namespace engine::content::testing {

/// A record set from data, as button bindings are: {"target": REF, "call": "Operation"}.
struct Binding {
  ObjectId target;
  std::string call;
};

}  // namespace engine::content::testing

template <>
struct engine::Codec<engine::content::testing::Binding> {
  static std::string typeName() { return "binding"; }
  static Value get(const engine::content::testing::Binding& b) {
    return {{"target", value::ref(b.target)}, {"call", b.call}};
  }
  static std::string set(const Value& v, engine::content::testing::Binding& out) {
    if (!v.is_object() || !v.contains("target") || !value::isRef(v["target"]) || !v.contains("call") ||
        !v["call"].is_string())
      return "expected {\"target\": REF, \"call\": NAME}";
    out.target = value::refId(v["target"]);
    out.call = v["call"].get<std::string>();
    return {};
  }
};

namespace engine::content::testing {

class Other : public Component {
  SHAMBLE_COMPONENT(Other)
 public:
  int value = 0;
};

class Probe : public Component {
  SHAMBLE_COMPONENT(Probe)
 public:
  float speed = 1;
  int count = 0;
  int16_t small = 0;
  std::string label;
  bool flag = false;
  Vec3 offset;
  Color tint;
  Ref<Transform> target;
  Ref<SceneObject> thing;
  Ref<Probe> peer;
  std::vector<Ref<Probe>> peers;
  Ref<Other> other;
  std::shared_ptr<const ObjectTemplate> spawn;
  std::shared_ptr<const Sprite> icon;
  std::vector<Binding> bindings;

  int awakeCalls = 0;
  int secret = 0;

 protected:
  void awake() override { ++awakeCalls; }
};

/// A class that cannot be placed on an object by itself.
class Shape : public Component {
  SHAMBLE_COMPONENT(Shape)
 public:
  virtual float area() const = 0;
};

void registerProbeTypes();

/// A content folder of its own in the temporary directory, removed afterwards.
class ContentDir {
 public:
  ContentDir();
  ~ContentDir();
  const std::filesystem::path& path() const { return dir_; }
  /// Writes `text` to `relative` (folders made as needed).
  void write(const std::string& relative, const std::string& text) const;
  /// A 2 x 3 PNG at pictures/NAME.png.
  void writePicture(const std::string& name) const;

 private:
  std::filesystem::path dir_;
};

/// An app with the content of a folder installed.
struct Loaded {
  explicit Loaded(const ContentDir& dir);
  App app;
  std::shared_ptr<Content> content;
  ProblemList installProblems;
  World& world() { return app.world(); }
  /// Builds scene `name` into the app's world (live); the problems found.
  ProblemList build(const std::string& name, bool validate = true);
  /// The first object of that name anywhere in the world.
  SceneObject* object(const std::string& name);
};

/// The formatted problems, one a line.
std::vector<std::string> lines(const ProblemList& p);

}  // namespace engine::content::testing
