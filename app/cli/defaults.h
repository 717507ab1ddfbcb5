#pragma once
// Where the command line looks when it is not told: the persistent data folder and the content.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app::cli {

/// What the defaults are made from; tests give their own.
struct Environment {
  /// An environment variable, none when it is unset.
  std::function<std::optional<std::string>(const std::string& name)> variable;
  /// This program's file (an installed program finds its content beside it).
  std::filesystem::path executable;
  /// The repository's content folder, for programs run from the build tree.
  std::filesystem::path sourceContent;

  /// The process's own.
  static Environment current();
};

/// `$SHAMBLE_DATA_DIR`, else `$XDG_DATA_HOME/shamble`, else `~/.local/share/shamble`. Empty values
/// count as unset (and a relative XDG_DATA_HOME is ignored, as the XDG rules say). None, with
/// `error` set, when not even a home folder is known.
std::optional<std::filesystem::path> defaultDataDir(const Environment& env, std::string* error);

/// The installed content (`share/shamble/content` beside the program's `bin` folder), else the
/// repository's `content/`. None, with `error` set, when neither exists.
std::optional<std::filesystem::path> defaultContentDir(const Environment& env, std::string* error);

}  // namespace app::cli
