// Any bytes as a scene file and as a template file: the loader reports what is wrong and never
// crashes, leaks or reads outside what it was given. No content folder exists, so every template
// and asset named is a problem too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "engine/content/desc_parse.h"
#include "engine/content/json_file.h"
#include "engine/content/register.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/ui_system.h"
#include "engine/visual/visual_system.h"

namespace {

void registerEngineTypes() {
  engine::registerPhysicsTypes();
  engine::registerNavigationTypes();
  engine::registerAnimTypes();
  engine::registerAudioTypes();
  engine::registerUiTypes();
  engine::registerVisualTypes();
  engine::content::registerContentTypes();
}

void touch(const engine::content::ProblemList& problems) {
  for (const auto& p : problems.all()) (void)p.format();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine::content;
  static const bool registered = (registerEngineTypes(), true);
  static engine::App app{engine::AppConfig{}};
  (void)registered;

  std::string_view text(reinterpret_cast<const char*>(data), size);
  ProblemList problems;
  auto doc = parseJsonText(text, "fuzz.json", problems);
  if (!doc) return 0;
  Content content("/nonexistent/shamble-fuzz-content");

  // As a scene.
  std::string name = content.addInlineScene(*doc, "fuzz.json", problems);
  if (!name.empty()) {
    engine::World world;
    world.beginBatch();  // never ended: nothing comes to life
    content.buildScene(world, name, problems);
  }
  // As a template, finds left for the copies.
  FileDesc tmpl = parseTemplateDoc(*doc, "Fuzz", "templates/Fuzz.json", problems);
  {
    engine::World world;
    world.beginBatch();
    SceneBuild build(world, content, SceneBuild::Mode::Template, tmpl.label, problems);
    auto roots = build.addFile(tmpl);
    build.finish(true);
    if (!roots.empty()) (void)build.deferredFinds(*roots.front());
  }
  touch(problems);
  return 0;
}
