#pragma once
// Files that must survive a crash or a power loss whole: the save, the settings store, stored meshes.
#include <filesystem>
#include <string>

namespace engine {

/// Writes `bytes` to `path` as durable stores do: into `path` + ".tmp" in the same folder, flushed to
/// the disk, renamed over `path`, and the folder flushed so that the new name is on the disk too. After
/// a crash or power loss at any moment, `path` holds either the previous bytes or the new ones.
/// False with `error` set when it fails; the previous file is then left whole and the temporary removed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error);

/// The temporary that writeFileAtomically(path) uses.
std::filesystem::path temporaryPathFor(const std::filesystem::path& path);

/// Removes the temporary that an interrupted writeFileAtomically(path) left behind, if any. It never holds
/// the file's committed contents (the rename is what commits), so it is never read in its place.
/// True when there was one.
bool removeStaleTemporary(const std::filesystem::path& path);

}  // namespace engine
