#include "engine/core/app.h"

#include <cassert>
#include <cstdio>

#include "engine/core/reflect.h"
#include "engine/core/utf8.h"

namespace engine {
namespace {
App* g_current = nullptr;
}

App::App(const AppConfig& config)
    : previous_(g_current),
      dataDir_(config.dataDir),
      random_(config.seed),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  g_current = this;
  for (const TypeInfo* t : TypeRegistry::instance().all())
    if (t->resetStatics) t->resetStatics();
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    std::string why;
    switch (dataLock_.tryHold(dataDir_, &why)) {
      case FolderLock::State::Held:
        removeStaleTemporaries(dataDir_);  // what interrupted writes left; no other game writes here now
        break;
      case FolderLock::State::HeldElsewhere:
        ownsDataFolder_ = false;
        warn("warning: another game is running on the data folder " + dataDir_.string() +
             "; this one plays without saving (progress and settings last until it closes)");
        break;
      case FolderLock::State::Unavailable:
        break;  // a read-only folder: every write reports its own failure
    }
    settings_.open(
        dataDir_ / "settings.json", [this](const std::string& line) { warn(line); }, ownsDataFolder_);
  }
  world_ = std::make_unique<World>(this);
}

App::~App() {
  // The world goes first, while current() still returns this app. Restoring previous_ assumes that
  // nested apps end in reverse order of creation.
  world_.reset();
  g_current = previous_;
}

App& App::current() {
  assert(g_current && "no App exists");
  return *g_current;
}

App* App::currentOrNull() {
  return g_current;
}

void App::log(const std::string& text) {
  // Lines may quote a damaged file or a path: whatever their bytes, the log holds valid UTF-8.
  std::string line = validUtf8(text);
  logLines_.push_back(line);
  if (logSink_) logSink_(line);
  trace("log " + line);
}

void App::trace(const std::string& event) {
  if (!traceSink_) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%9.4f ", world_ ? world_->time().time : 0.0);
  traceSink_(stamp + validUtf8(event));
}

}  // namespace engine
