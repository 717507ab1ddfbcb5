// Random play, as a restless player would, on every scene of the build list: walking, touching what is on
// screen (enemies, gas tanks, gifts), pressing every button the interface shows, the back key now and then.
// Under the sanitizers a fault is a report; besides, the memory in use must stay flat once warmed up, and
// the run must have reached deep gameplay (kills, level ends). Prints what it reached, per scene.
//   shamble_soak --content DIR [--frames N | --minutes M] [--seed S] [--scene NAME]...
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

#include "app/host/bridge.h"
#include "app/host/host.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's allocator, in use now
#endif

namespace {

using Clock = std::chrono::steady_clock;
using host = app::host::Phase;

std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What the game offers to touch: every kind of enemy, the gas tanks and the gifts, by class.
const char* const kTouchable[] = {"Zombi2AI", "WomanZombie",   "Zombie3AI",    "Monster4",
                                  "Monster5", "Monster6",      "Monster7",     "Monster8",
                                  "Monster9", "GasTankHealth", "AmunitionGift"};
struct Reached {
  long frames = 0, touches = 0, presses = 0, kills = 0, explosions = 0, gifts = 0, levelEnds = 0, loads = 0;
  std::size_t warmPeak = 0, latePeak = 0;
};

class Soak {
 public:
  Soak(std::filesystem::path content, std::filesystem::path data, std::uint64_t seed)
      : content_(std::move(content)), data_(std::move(data)), rng_(seed) {}

  // Plays `scene` for `frames` frames (or until `until`), starting a new app whenever the game quits
  // or is left with no scene.
  bool play(const std::string& scene, long frames, Clock::time_point until, Reached& r) {
    // Warm-up: the first two fifths of the run, counted in frames or, for a timed run, in time.
    const bool timed = until != Clock::time_point::max();
    const long warmFrames = timed ? 0 : frames / 5 * 2;
    const Clock::time_point warmTime = timed ? Clock::now() + (until - Clock::now()) * 2 / 5 : Clock::time_point{};
    while (r.frames < frames && Clock::now() < until) {
      std::string error;
      engine::AppConfig config;
      config.dataDir = data_;
      config.seed = rng_();
      auto app = app::host::makeApp(config, content_, &error);
      if (!app) return fail(scene, error);
      app->setTraceSink([&r](const std::string& line) { count(line, r); });
      app::host::IdMap ids;
      if (!app::host::loadScene(*app, engine::Value(scene), ids, &error)) return fail(scene, error);
      while (r.frames < frames && Clock::now() < until && !app->quitRequested) {
        act(*app, r);
        app->world().step(1.0 / 30);
        ++r.frames;
        countKills(*app, r);
        // A scene the content does not have yet (the menu, left to from a level) leaves the world
        // empty: a player would start the game again.
        if (app->world().roots().empty()) break;
        if (std::getenv("SHAMBLE_SOAK_VERBOSE") && r.frames % 150 == 0)
          if (engine::SceneObject* player = app->world().findWithTag("Player"))
            std::printf(
                "  frame %ld: time %.1f (scale %.1f), player at %.1f, %ld touches, %ld presses, %ld kills\n",
                r.frames, app->world().time().time, app->world().time().timeScale,
                double(player->transform().position().x), r.touches, r.presses, r.kills);
        if (r.frames % 250 == 0) {
          std::size_t now = allocatedBytes();
          bool warming = timed ? Clock::now() < warmTime : r.frames <= warmFrames;
          std::size_t& peak = warming ? r.warmPeak : r.latePeak;
          if (now > peak) peak = now;
        }
      }
    }
    return true;
  }

 private:
  static void count(const std::string& line, Reached& r) {
    // "  12.3456 create Explosion(Clone)": the game time, then the event.
    std::size_t at = line.find_first_not_of(" 0123456789.");
    if (at == std::string::npos) return;
    std::string event = line.substr(at);
    if (event.rfind("create Explosion", 0) == 0)
      ++r.explosions;
    else if (event.rfind("destroy AmunitionGift", 0) == 0)
      ++r.gifts;
    else if (event.find("PauseOnGameOver") != std::string::npos)
      ++r.levelEnds;
    else if (event.rfind("scene load ", 0) == 0 && event.rfind("scene load requested", 0) != 0)
      ++r.loads;
  }

  // Kills as the HUD counts them: each rise of PlayerHealth.playerKill (a new run starts it again at 0).
  void countKills(engine::App& app, Reached& r) {
    static const engine::TypeInfo* health = engine::TypeRegistry::instance().find("PlayerHealth");
    const engine::FieldInfo* kill = health ? health->field("playerKill") : nullptr;
    if (!kill) return;
    auto found = app.world().findComponents(*health);
    if (found.empty()) return;
    engine::Value v = kill->get(found.front());
    if (!v.is_number_integer()) return;
    long now = v.get<long>();
    if (now > lastKills_) r.kills += now - lastKills_;
    lastKills_ = now;
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // On-screen objects carrying a component of one of these classes, or these widgets.
  std::vector<engine::SceneObject*> onScreen(engine::App& app,
                                             const std::vector<const engine::TypeInfo*>& types) {
    std::vector<engine::SceneObject*> out;
    for (const engine::TypeInfo* t : types)
      for (engine::Component* c : app.world().findComponents(*t)) {
        engine::SceneObject& o = c->object();
        if (!o.activeInHierarchy()) continue;
        std::string ignored;
        auto p = app::host::screenPointOf(app, o, &ignored);
        if (p && p->x >= 0 && p->y >= 0 && p->x < app.screenWidth() && p->y < app.screenHeight())
          out.push_back(&o);
      }
    return out;
  }

  template <class Names>
  std::vector<const engine::TypeInfo*> types(const Names& names) {
    std::vector<const engine::TypeInfo*> out;
    for (const char* n : names)
      if (const engine::TypeInfo* t = engine::TypeRegistry::instance().find(n)) out.push_back(t);
    return out;
  }

  void collidersBelow(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    static const engine::TypeInfo* collider = engine::TypeRegistry::instance().find("Collider");
    for (const auto& c : o.components())
      if (collider && c->typeInfo().isA(*collider)) {
        out.push_back(&o);
        break;
      }
    for (int i = 0; i < o.transform().childCount(); ++i)
      collidersBelow(o.transform().child(i)->object(), out);
  }

  void press(engine::App& app, int finger, engine::SceneObject& o) {
    std::string ignored;
    if (auto p = app::host::screenPointOf(app, o, &ignored)) down(app, finger, *p);
  }
  // A finger lifts where it went down (a button clicks at a release over itself).
  void down(engine::App& app, int finger, engine::Vec2 at) {
    app::host::feedTouch(app, finger, host::Down, at);
    where_[finger] = at;
  }
  void up(engine::App& app, int finger) { app::host::feedTouch(app, finger, host::Up, where_[finger]); }

  void act(engine::App& app, Reached& r) {
    // The pointer (finger 0): held on a target for a while, then lifted.
    if (pointerHeld_ > 0 && --pointerHeld_ == 0) up(app, 0);
    if (pointerHeld_ == 0 && chance(0.3)) {
      auto targets = onScreen(app, types(kTouchable));
      if (!targets.empty() && chance(0.8)) {
        // A body part, as a player touches a zombie's head or body (its root stands at its feet); most often
        // the head of the one nearest the player, tapped quickly again and again.
        engine::SceneObject* target = targets[std::size_t(between(0, int(targets.size()) - 1))];
        engine::SceneObject* player = app.world().findWithTag("Player");
        bool aimed = player && chance(0.6);
        if (aimed) {
          float best = 1e9f;
          for (engine::SceneObject* t : targets) {
            float d = std::abs(t->transform().position().x - player->transform().position().x);
            if (d < best) best = d, target = t;
          }
        }
        std::vector<engine::SceneObject*> parts;
        collidersBelow(*target, parts);
        engine::SceneObject* part =
            parts.empty() ? target : parts[std::size_t(between(0, int(parts.size()) - 1))];
        for (engine::SceneObject* p : parts)
          if (p->tag() == "Head" && (aimed || chance(0.5))) part = p;
        // Aiming, a player stops walking first: a held walk button keeps the weapon silent.
        if (aimed && fingerHeld_ > 0) {
          up(app, 1);
          fingerHeld_ = 0;
        }
        press(app, 0, *part);
        if (std::getenv("SHAMBLE_SOAK_VERBOSE"))
          std::printf("  tap %s/%s (%s)\n", target->name().c_str(), part->name().c_str(),
                      aimed ? "aimed" : "loose");
        pointerHeld_ = aimed ? between(2, 6) : between(1, 40);
      } else {
        engine::Vec2 at{float(between(0, app.screenWidth() - 1)), float(between(0, app.screenHeight() - 1))};
        down(app, 0, at);
        pointerHeld_ = between(1, 40);
      }
      ++r.touches;
    }
    // A second finger on the interface: mostly the walk buttons, sometimes any button shown.
    if (fingerHeld_ > 0 && --fingerHeld_ == 0) up(app, 1);
    if (fingerHeld_ == 0 && chance(0.05)) {
      engine::SceneObject* pick;
      static const char* const kWidgets[] = {"Button", "PointerEvents"};
      auto widgets = onScreen(app, types(kWidgets));
      pick = nullptr;
      auto named = [&](const char* name) -> engine::SceneObject* {
        for (engine::SceneObject* w : widgets)
          if (w->name() == name) return w;
        return nullptr;
      };
      // A player resumes a pause soon, retries after most deaths, and walks right far more than left.
      if (engine::SceneObject* w = named("Resume"); w && chance(0.9))
        pick = w;
      else if (engine::SceneObject* w2 = named("RetryButton"); w2 && chance(0.8))
        pick = w2;
      else if (engine::SceneObject* w3 = named("WalkRight"); w3 && chance(0.7))
        pick = w3;
      else if (!widgets.empty()) {
        pick = widgets[std::size_t(between(0, int(widgets.size()) - 1))];
        if ((pick->name() == "Pause" || pick->name() == "Leave" || pick->name() == "MenuButton") &&
            !chance(0.1))
          pick = nullptr;
      }
      if (pick) {
        if (std::getenv("SHAMBLE_SOAK_VERBOSE")) std::printf("  press %s\n", pick->name().c_str());
        press(app, 1, *pick);
        fingerHeld_ = pick->name() == "WalkRight" ? between(30, 240) : between(1, 6);
        ++r.presses;
      }
    }
    // The back key now and then (in a level it leaves for the menu; in the menu it quits).
    if (chance(0.0003)) {
      app::host::feedKey(app, "Escape", true);
      escapeUp_ = true;
    } else if (escapeUp_) {
      app::host::feedKey(app, "Escape", false);
      escapeUp_ = false;
    }
  }

  bool fail(const std::string& scene, const std::string& error) {
    std::fprintf(stderr, "soak: %s: %s\n", scene.c_str(), error.c_str());
    return false;
  }

  std::filesystem::path content_, data_;
  std::mt19937_64 rng_;
  int pointerHeld_ = 0, fingerHeld_ = 0;
  long lastKills_ = 0;
  engine::Vec2 where_[2];
  bool escapeUp_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content;
  long frames = 3000;
  double minutes = 0;
  std::uint64_t seed = 1;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "soak: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--content")
      content = next();
    else if (a == "--frames")
      frames = std::atol(next().c_str());
    else if (a == "--minutes")
      minutes = std::atof(next().c_str());
    else if (a == "--seed")
      seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (a == "--scene")
      scenes.push_back(next());
    else {
      std::fprintf(
          stderr,
          "usage: shamble_soak --content DIR [--frames N | --minutes M] [--seed S] [--scene NAME]...\n");
      return 2;
    }
  }
  if (content.empty()) {
    std::fprintf(stderr, "soak: --content DIR is needed\n");
    return 2;
  }
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("shamble-soak-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  if (scenes.empty()) {
    // Every scene of the build list that has a file.
    std::string error;
    auto probe = app::host::makeApp(engine::AppConfig{data, seed}, content, &error);
    if (!probe) {
      std::fprintf(stderr, "soak: %s\n", error.c_str());
      return 2;
    }
    for (const std::string& s : probe->world().buildList())
      if (std::filesystem::exists(content / "scenes" / (s + ".json"))) scenes.push_back(s);
  }
  auto start = Clock::now();
  Clock::time_point until = Clock::time_point::max();
  if (minutes > 0) {
    frames = std::numeric_limits<long>::max();
  }
  bool ok = true;
  Reached total;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (minutes > 0)
      until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                          minutes * 60 * double(i + 1) / double(scenes.size())));
    Soak soak(content, data, seed + i);
    Reached r;
    ok = soak.play(scenes[i], frames, until, r) && ok;
    double warm = double(r.warmPeak) / 1048576, late = double(r.latePeak) / 1048576;
    std::printf(
        "soak: %-9s %7ld frames, %5ld touches, %4ld presses: %3ld kills, %2ld explosions, %2ld gifts, "
        "%2ld level ends, %2ld loads; memory in use %.1f MiB warm, %.1f MiB late\n",
        scenes[i].c_str(), r.frames, r.touches, r.presses, r.kills, r.explosions, r.gifts, r.levelEnds,
        r.loads, warm, late);
    if (r.warmPeak > 0 && r.latePeak > r.warmPeak + r.warmPeak / 4 + (8u << 20)) {
      std::printf("soak: %s: memory grew after warming up (%.1f MiB to %.1f MiB)\n", scenes[i].c_str(), warm,
                  late);
      ok = false;
    }
    total.kills += r.kills;
    total.explosions += r.explosions;
    total.gifts += r.gifts;
    total.levelEnds += r.levelEnds;
    total.frames += r.frames;
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  if (total.kills + total.explosions + total.gifts == 0 || total.levelEnds == 0) {
    std::printf(
        "soak: the random play never reached deep gameplay (%ld kills, %ld explosions, %ld gifts, %ld level "
        "ends)\n",
        total.kills, total.explosions, total.gifts, total.levelEnds);
    ok = false;
  }
  std::printf("soak: %ld frames in %.0f s: %s\n", total.frames,
              std::chrono::duration<double>(Clock::now() - start).count(), ok ? "fine" : "FAILED");
  return ok ? 0 : 1;
}
