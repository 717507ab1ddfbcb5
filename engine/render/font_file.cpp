/*
 * Finds a font file on disk by looking through the environment's font folders. findFontFile tries
 * the override variable, then the exact name in every folder, and only then settles for a .ttf
 * file; an empty path means that nothing was found.
 */
#include "engine/render/font_file.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// Folder order is precedence: the user's own folders come before the system's. With only HOME set,
// to /home/a, the list starts with /home/a/.local/share/fonts and /home/a/.fonts.
std::vector<fs::path> fontFolders() {
  std::vector<fs::path> folders;
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  std::string home = env("HOME");
  std::string dataHome = env("XDG_DATA_HOME");
  if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
  if (!dataHome.empty()) folders.push_back(fs::path(dataHome) / "fonts");
  if (!home.empty()) folders.push_back(fs::path(home) / ".fonts");
  std::string dataDirs = env("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  std::stringstream list(dataDirs);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty()) folders.push_back(fs::path(dir) / "fonts");
  return folders;
}

// The first file below `folder` that `matches`, in a stable (sorted) order.
template <typename Match>
fs::path search(const fs::path& folder, Match matches) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {};
  std::vector<fs::path> found;
  // Errors go to ec instead of being thrown; one that ends the walk still leaves the files found
  // so far.
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && matches(it->path())) found.push_back(it->path());
  if (found.empty()) return {};
  // Directory iteration has no specified order, so sorting keeps the choice repeatable.
  std::sort(found.begin(), found.end());
  return found.front();
}

}  // namespace

fs::path findFontFile(const std::string& fileName) {
  std::error_code ec;
  if (const char* chosen = std::getenv("SHAMBLE_FONT"); chosen && fs::is_regular_file(chosen, ec))
    return chosen;
  auto folders = fontFolders();
  for (const auto& folder : folders)
    if (auto p = search(folder, [&](const fs::path& f) { return f.filename() == fileName; }); !p.empty())
      return p;
  // Runs only after every folder has missed the name, so an exact match in the last folder beats a
  // substitute in the first.
  for (const auto& folder : folders)
    if (auto p = search(folder, [](const fs::path& f) { return f.extension() == ".ttf"; }); !p.empty())
      return p;
  return {};
}

}  // namespace engine::render
