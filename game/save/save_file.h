#pragma once
// The save file on disk: where it lives, reading it (a damaged file is set aside, never fatal) and
// writing it whole (a failed write leaves the previous file as it was).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/save/save_format.h"

namespace game {

using Warn = std::function<void(const std::string&)>;

/// The save file of a persistent data folder, given as the platform reports it (no trailing
/// separator): that path followed by "/savedData.gd".
std::filesystem::path saveFilePath(const std::string& dataPath);

/// The largest save file the game reads. A save is six small records; anything bigger is not one. The
/// writer holds to it too, so that the game never writes a file it would refuse at the next start.
constexpr std::uintmax_t kMaxSaveBytes = 16u << 20;

enum class SaveRead {
  Missing,     ///< no file: the slots are left as they are
  Loaded,      ///< the slots now hold the file's records
  SetAside,    ///< not a save (damaged, truncated, something else): moved aside, slots left as they are
  Unreadable,  ///< there but cannot be read (permissions, a folder): left in place, slots left as they are
  LeftAlone,   ///< not a save, but another game holds the folder: left in place, slots left as they are
};

/// Reads the save file of `dataPath` into `slots`. A file that is not a save is treated as absent: it is
/// moved beside itself under a name with the wall-clock time in it, and one warning line names the file,
/// the reason and where it went. An unreadable file also gets one warning. With `ownFolder` false
/// (another game holds the data folder) nothing in the folder is changed: a file that is not a save is
/// left where it is, to the game that holds the folder.
SaveRead readSaveFile(const std::string& dataPath, SaveSlots& slots, const Warn& warn, bool ownFolder = true);

/// Writes all slots to the save file of `dataPath`, durably (engine::writeFileAtomically). False, with
/// one warning line, when that fails or when the slots would encode to more than kMaxSaveBytes; the
/// previous file is then whole.
bool writeSaveFile(const std::string& dataPath, const SaveSlots& slots, const Warn& warn);

/// The slots of the save file at `file`, without touching it; or why not ("no save file at P", or
/// the path and the reason it is not a save).
engine::Result<SaveSlots> loadSaveFile(const std::filesystem::path& file);

}  // namespace game
