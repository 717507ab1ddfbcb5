// A street full of walking enemies: each frame every animator steps its state machine and writes the
// pose of its four limbs; every enemy also has a growl source playing.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/controller_parse.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/scene_object.h"

namespace {

// Times whole world steps for a crowd that keeps switching between walking and attacking. The
// controller text below is parsed once and shared by every enemy; setup builds the objects outside
// the timed loop, which then only flips IsAttack on some of them and steps the world. Attack and
// Down carry no tracks, so the limb curves belong to Walk alone.
const char* kWalker = R"({
  "parameters": [{"name": "IsAttack", "type": "bool"}, {"name": "IsDown", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Walk", "length": 1, "loop": true, "tracks": [
      {"target": "LegL", "rotation": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0, 0]]},
      {"target": "LegR", "rotation": [[0, -25, 0, 0], [0.5, 25, 0, 0], [1, -25, 0, 0]]},
      {"target": "ArmL", "rotation": [[0, -80, 0, 0], [0.5, -70, 0, 0], [1, -80, 0, 0]]},
      {"target": "ArmR", "position": [[0, 0.35, 1.2, 0], [0.5, 0.35, 1.25, 0], [1, 0.35, 1.2, 0]]}]},
    {"name": "Attack", "length": 0.6, "loop": true},
    {"name": "Down", "length": 1}],
   "transitions": [
    {"from": "*", "to": "Down", "conditions": [{"param": "IsDown"}]},
    {"from": "Walk", "to": "Attack", "conditions": [{"param": "IsAttack"}]},
    {"from": "Attack", "to": "Walk", "conditions": [{"param": "IsAttack", "op": "false"}]}]}]
})";

void BM_AnimatedEnemies(benchmark::State& state) {
  engine::App app{engine::AppConfig{}};
  engine::World& world = app.world();
  engine::installAnimation(world);
  engine::installAudio(world);
  auto controller =
      engine::AnimatorController::make(*engine::anim::parseControllerText(kWalker, "Walker", "Walker"));
  auto growl = engine::AudioClip::silent("growl", 2.0);
  std::vector<engine::Animator*> animators;
  world.beginBatch();
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* o = world.createObject("Enemy");
    // The names repeat the track targets in kWalker; rename one and its counterpart there has to
    // follow.
    for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) world.createObject(limb, &o->transform());
    auto* a = o->addComponent<engine::Animator>();
    a->setController(controller);
    animators.push_back(a);
    auto* s = o->addComponent<engine::AudioSource>();
    // A growl that ran out would leave later frames with less audio work than early ones.
    s->loop = true;
    s->setClip(growl);
  }
  world.endBatch();
  // Picks both the enemies to touch and the value they get. Enemy 13 is set true at frame 1 and
  // false at frame 13, so each one flips every 12 frames, 0.2 s of world time.
  int frame = 0;
  for (auto _ : state) {
    // A few enemies change their mind each frame, as their 0.2 s ticks come round.
    for (size_t i = frame % 12; i < animators.size(); i += 12)
      animators[i]->setBool("IsAttack", (frame / 12) % 2 == 0);
    world.step(1.0 / 60);
    ++frame;
  }
  // Counts one item per enemy per frame, so the rates for 50 and 500 enemies compare directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedEnemies)->Arg(50)->Arg(500);

}  // namespace
