/*
 * Picks the data and content folders by trying candidates in order and taking the first that
 * qualifies. The data folder is computed from variables without a look at the disk, while a
 * content candidate must be an existing directory.
 */
#include "app/cli/defaults.h"

#include <cstdlib>

namespace app::cli {

Environment Environment::current() {
  Environment env;
  env.variable = [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
  std::error_code ec;
  // On Linux this link names the running program. With `ec` a failure gives an empty path and no
  // exception, and defaultContentDir then skips the installed candidate.
  env.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
#ifdef SHAMBLE_SOURCE_CONTENT
  env.sourceContent = SHAMBLE_SOURCE_CONTENT;
#endif
  return env;
}

namespace {
std::optional<std::string> nonEmpty(const Environment& env, const std::string& name) {
  // Calling an empty std::function throws, so an Environment without a lookup counts as having no
  // variables set.
  if (!env.variable) return std::nullopt;
  auto v = env.variable(name);
  if (!v || v->empty()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<std::filesystem::path> defaultDataDir(const Environment& env, std::string* error) {
  if (auto dir = nonEmpty(env, "SHAMBLE_DATA_DIR")) return std::filesystem::path(*dir);
  if (auto xdg = nonEmpty(env, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    return std::filesystem::path(*xdg) / "shamble";
  if (auto home = nonEmpty(env, "HOME")) return std::filesystem::path(*home) / ".local" / "share" / "shamble";
  if (error) *error = "no data folder: HOME is not set; give --data-dir DIR or set SHAMBLE_DATA_DIR";
  return std::nullopt;
}

std::optional<std::filesystem::path> defaultContentDir(const Environment& env, std::string* error) {
  std::error_code ec;
  if (!env.executable.empty()) {
    // Two levels up from the program: /usr/bin/shamble gives /usr/share/shamble/content.
    std::filesystem::path installed =
        env.executable.parent_path().parent_path() / "share" / "shamble" / "content";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  if (!env.sourceContent.empty() && std::filesystem::is_directory(env.sourceContent, ec))
    return env.sourceContent;
  if (error)
    *error = "no content folder found (neither installed nor in the source tree); give --content DIR";
  return std::nullopt;
}

}  // namespace app::cli
