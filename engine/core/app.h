#pragma once
// The app: one per process at a time. It owns the world and the services the game reaches without a
// scene object: the log, the settings store, the random generator, the persistent data folder, assets,
// the screen and the host's requests (frame rate, vertical sync, quit).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/durable_file.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"

namespace engine {

/// Pixels at each edge of the screen that a phone's notch, rounded corners or system bars cover.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool operator==(const ScreenInsets&) const = default;
};

struct AppConfig {
  /// The persistent data folder (save file, settings store). Created when missing, and held while the
  /// app lives (FolderLock): a second app on a folder another holds reads its files but writes none.
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  int screenWidth = 1280, screenHeight = 720;
};

class App {
 public:
  explicit App(const AppConfig& config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// The app of this process (the newest one alive). Only valid while an App exists.
  static App& current();
  static App* currentOrNull();

  World& world() { return *world_; }
  AssetStore& assets() { return assets_; }
  Settings& settings() { return settings_; }
  Random& random() { return random_; }

  /// The persistent data folder, without a trailing separator.
  std::string persistentDataPath() const { return dataDir_.string(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  /// Whether this app may write the data folder's files: it holds the folder, or the folder cannot be
  /// locked at all (then writes go ahead and report their own failures). False while another game holds
  /// it: this one then plays without saving, its settings kept in memory only.
  bool ownsDataFolder() const { return ownsDataFolder_; }

  // Log: the game's lines, kept for tests and passed to the host's sink.
  void log(const std::string& line);
  void warn(const std::string& line) { log(line.rfind("warning: ", 0) == 0 ? line : "warning: " + line); }
  const std::vector<std::string>& logLines() const { return logLines_; }
  void setLogSink(std::function<void(const std::string&)> sink) { logSink_ = std::move(sink); }
  /// Engine events with game time, for --trace; nothing is kept when no sink is set.
  void setTraceSink(std::function<void(const std::string&)> sink) { traceSink_ = std::move(sink); }
  bool tracing() const { return bool(traceSink_); }
  void trace(const std::string& event);

  // The host's requests, as the game makes them; the desktop player honours what it can.
  int targetFrameRate = -1;
  int vSyncCount = 1;
  int antiAliasing = 0;
  int sleepTimeout = -2;  ///< -1 never sleep, -2 the system's setting
  bool quitRequested = false;
  void quit() { quitRequested = true; }
  std::string platform = "Desktop";
  bool isAndroid() const { return platform == "Android"; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  /// The screen's unsafe edges as the host reports them (none on a desktop window); the interface laid
  /// out under a SafeArea keeps clear of them.
  const ScreenInsets& safeAreaInsets() const { return safeArea_; }
  void setSafeAreaInsets(const ScreenInsets& insets) { safeArea_ = insets; }

 private:
  App* previous_;
  std::filesystem::path dataDir_;
  FolderLock dataLock_;
  bool ownsDataFolder_ = true;
  AssetStore assets_;
  Settings settings_;
  Random random_;
  std::vector<std::string> logLines_;
  std::function<void(const std::string&)> logSink_, traceSink_;
  int screenWidth_, screenHeight_;
  ScreenInsets safeArea_;
  std::unique_ptr<World> world_;
};

}  // namespace engine
