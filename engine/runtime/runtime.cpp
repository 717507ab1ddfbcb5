/*
 * Assembles an engine from whichever modules the SHAMBLE_WITH_ macros compile in. The types are
 * registered first, then an App is built, each compiled-in module adds its system to the app's
 * world, and the content folder is installed last. If that last step fails, the app is discarded
 * and the problems are handed back as text.
 */
#include "engine/runtime/runtime.h"

#include "engine/content/content.h"
#include "engine/content/register.h"
#include "engine/probe/pointer_probe.h"

#ifdef SHAMBLE_WITH_INPUT
#include "engine/input/input.h"
#endif
#ifdef SHAMBLE_WITH_PHYSICS
#include "engine/physics/physics_system.h"
#endif
#ifdef SHAMBLE_WITH_NAV
#include "engine/nav/navigation_system.h"
#endif
#ifdef SHAMBLE_WITH_ANIM
#include "engine/anim/animation_system.h"
#endif
#ifdef SHAMBLE_WITH_AUDIO
#include "engine/audio/audio_system.h"
#endif
#ifdef SHAMBLE_WITH_UI
#include "engine/ui/ui_system.h"
#endif
#ifdef SHAMBLE_WITH_VISUAL
#include "engine/visual/visual_system.h"
#endif

namespace engine {

void registerEngineTypes() {
  // A function-local static is initialised once, even with concurrent callers, so the
  // registrations run on the first call and later calls skip them.
  static const bool done = [] {
#ifdef SHAMBLE_WITH_PHYSICS
    registerPhysicsTypes();
#endif
#ifdef SHAMBLE_WITH_NAV
    registerNavigationTypes();
#endif
#ifdef SHAMBLE_WITH_ANIM
    registerAnimTypes();
#endif
#ifdef SHAMBLE_WITH_AUDIO
    registerAudioTypes();
#endif
#ifdef SHAMBLE_WITH_UI
    registerUiTypes();
#endif
#ifdef SHAMBLE_WITH_VISUAL
    registerVisualTypes();
#endif
    registerProbeTypes();
    content::registerContentTypes();
    return true;
  }();
  (void)done;
}

std::unique_ptr<App> makeApp(const AppConfig& config, const std::filesystem::path& contentDir,
                             std::string* error) {
  registerEngineTypes();
  auto app = std::make_unique<App>(config);
  World& world = app->world();
  // Systems are called in the order they are added: input is read before anything plays, physics
  // steps before agents move, animation before sound.
#ifdef SHAMBLE_WITH_INPUT
  installInput(world);
#endif
#ifdef SHAMBLE_WITH_PHYSICS
  installPhysics(world);
#endif
#ifdef SHAMBLE_WITH_NAV
  installNavigation(world);
#endif
#ifdef SHAMBLE_WITH_ANIM
  installAnimation(world);
#endif
#ifdef SHAMBLE_WITH_AUDIO
  installAudio(world);
#endif
#ifdef SHAMBLE_WITH_UI
  installUi(world);
#endif
#ifdef SHAMBLE_WITH_VISUAL
  installVisual(world);
#endif
  content::ProblemList problems;
  // A null return destroys the app as well, since the local unique_ptr is its owner. On success
  // the error string is left untouched.
  if (!content::install(*app, contentDir, problems)) {
    if (error) {
      *error = problems.text(contentDir);
      // One trailing newline is dropped, so "a\nb\n" becomes "a\nb". The empty test must come
      // first because back() on an empty string is undefined.
      if (!error->empty() && error->back() == '\n') error->pop_back();
    }
    return nullptr;
  }
  return app;
}

}  // namespace engine
