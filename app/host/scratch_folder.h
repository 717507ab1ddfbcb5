#pragma once
// A data folder of a run's own: a fresh folder under the system's temporary folder, removed with
// everything in it when the run ends, however it ends. Scenario runs (`shamble run`, `shamble play
// --script`) keep their save and settings in one, so that they never touch the player's own.
//
// A run stopped by a signal unwinds nothing; `removeScratchOnSignals` makes those signals remove the
// folders first (with system calls only, as a signal handler may) and then end the process as the
// signal would have, with the same status.
#include <filesystem>
#include <initializer_list>

namespace app::host {

class ScratchFolder {
 public:
  /// Makes `<temp>/shamble-run-XXXXXX`; `path()` is empty when it could not be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int slot_ = -1;  ///< its place in the list the signal handler removes, -1 when not in it
};

/// From now on each of `signals` (SIGINT, SIGTERM, SIGHUP, SIGPIPE...) removes the scratch folders that
/// exist, then ends the process as that signal does by default. A signal whose handling is not the
/// default (set by someone else) is left alone.
void removeScratchOnSignals(std::initializer_list<int> signals);

}  // namespace app::host
