/*
 * Gives tests one call log, a component that appends entries such as r.update to it, and a fixture
 * with its own app. Recorders share the log, so one comparison covers the order of calls across
 * objects, and the label tells their entries apart. Building an AppFixture empties the log, so
 * entries from an earlier test do not leak in.
 */
#pragma once
// A component that writes every call it receives into a shared log, for asserting call order.
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene_object.h"

namespace engine::testing {

// The static inside an inline function is one vector for the whole program, whichever source file
// calls it.
inline std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
  SHAMBLE_COMPONENT(Recorder)
 public:
  std::string label = "r";
  int ticks = 0;
  void Ping() { calls().push_back(label + ".Ping"); }
  void Say(std::string word, int times) {
    calls().push_back(label + ".Say " + word + " " + std::to_string(times));
  }

 protected:
  void awake() override { calls().push_back(label + ".awake"); }
  void onEnable() override { calls().push_back(label + ".onEnable"); }
  void onDisable() override { calls().push_back(label + ".onDisable"); }
  void start() override { calls().push_back(label + ".start"); }
  void update() override { calls().push_back(label + ".update"); }
  void fixedUpdate() override { calls().push_back(label + ".fixedUpdate"); }
  void lateUpdate() override { calls().push_back(label + ".lateUpdate"); }
  void onDestroy() override { calls().push_back(label + ".onDestroy"); }
};

// Registering Ping and Say as operations lets them be found by name, as in t.op("Say").
inline void Recorder::reflect(TypeBuilder<Recorder>& t) {
  t.field("label", &Recorder::label)
      .field("ticks", &Recorder::ticks, Access::Private)
      .op("Ping", &Recorder::Ping)
      .op("Say", &Recorder::Say);
}

/// A fresh app with a headless world.
struct AppFixture {
  // Must stay declared before world, which is initialised from it; members are set up in
  // declaration order.
  App app{AppConfig{}};
  World& world = app.world();
  AppFixture() { calls().clear(); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
};

}  // namespace engine::testing
