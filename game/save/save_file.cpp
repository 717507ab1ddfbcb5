/*
 * Carries the save slots between memory and disk. Reading first sorts the file into one of four
 * outcomes, then decodes it; readSaveFile answers a bad file with a warning and moves it aside if
 * it owns the folder, while loadSaveFile only reports the reason. Writing encodes everything in
 * memory and checks the size before it touches the disk.
 */
#include "game/save/save_file.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/durable_file.h"
#include "engine/core/settings.h"

namespace game {
namespace {

// TooBig is kept apart from Unreadable because readSaveFile treats it as not a save and may move
// it, whereas an unreadable file stays in place.
enum class Got { Missing, Bytes, TooBig, Unreadable };

Got readBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string* why) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return Got::Missing;
  if (!std::filesystem::is_regular_file(status)) {
    *why = "it is not a regular file";
    return Got::Unreadable;
  }
  auto size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is never pulled into memory. Exactly 16777216
  // bytes still passes. If the size cannot be found, opening the file decides.
  if (!ec && size > kMaxSaveBytes) {
    *why = std::to_string(size) + " bytes, far more than any save";
    return Got::TooBig;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *why = "it cannot be opened";
    return Got::Unreadable;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *why = "reading it failed";
    return Got::Unreadable;
  }
  return Got::Bytes;
}

}  // namespace

std::filesystem::path saveFilePath(const std::string& dataPath) {
  return dataPath + "/savedData.gd";
}

SaveRead readSaveFile(const std::string& dataPath, SaveSlots& slots, const Warn& warn, bool ownFolder) {
  std::filesystem::path file = saveFilePath(dataPath);
  std::vector<std::uint8_t> bytes;
  std::string why;
  Got got = readBytes(file, bytes, &why);
  if (got == Got::Missing) return SaveRead::Missing;
  if (got == Got::Unreadable) {
    if (warn)
      warn("warning: cannot read the save file " + file.string() + " (" + why + "); went on without it");
    return SaveRead::Unreadable;
  }
  // An oversized file skips decoding and keeps the reason from readBytes; a failed decode supplies
  // its own. Both go on to the handling below.
  if (got == Got::Bytes) {
    auto read = decodeSave(bytes);
    if (read) {
      // The caller's slots change only here, after the whole file has decoded.
      slots = *read;
      return SaveRead::Loaded;
    }
    why = read.error();
  }
  // This return has to come before the rename, since the folder belongs to another game.
  if (!ownFolder) {
    if (warn)
      warn("warning: save file " + file.string() + " is not a valid save (" + why +
           "); left it to the game that holds the data folder and went on without it");
    return SaveRead::LeftAlone;
  }
  std::filesystem::path aside = engine::setAsidePath(file);
  std::error_code ec;
  // The error code form does not throw; a failed move only changes the wording of the warning.
  std::filesystem::rename(file, aside, ec);
  if (warn) {
    std::string where = ec ? "could not move it to " + aside.string() + " (" + ec.message() + ")"
                           : "moved it to " + aside.string();
    warn("warning: save file " + file.string() + " is not a valid save (" + why + "); " + where +
         " and went on without it");
  }
  return SaveRead::SetAside;
}

bool writeSaveFile(const std::string& dataPath, const SaveSlots& slots, const Warn& warn) {
  std::filesystem::path file = saveFilePath(dataPath);
  std::vector<std::uint8_t> bytes = encodeSave(slots);
  if (bytes.size() > kMaxSaveBytes) {
    // The reader would refuse it and set every slot aside at the next start.
    if (warn)
      warn("warning: not writing the save file " + file.string() + ": " + std::to_string(bytes.size()) +
           " bytes is more than a save may hold (" + std::to_string(kMaxSaveBytes) +
           "); the previous file is unchanged");
    return false;
  }
  std::string error;
  // Building the string from a range keeps the zero bytes that binary data contains.
  if (engine::writeFileAtomically(file, std::string(bytes.begin(), bytes.end()), &error)) return true;
  if (warn)
    warn("warning: could not write the save file " + file.string() + " (" + error +
         "); the previous file is unchanged");
  return false;
}

engine::Result<SaveSlots> loadSaveFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  Got got = readBytes(file, bytes, &why);
  if (got == Got::Missing) return engine::fail("no save file at " + file.string());
  // Covers both oversized and unreadable files, for which readBytes has set the reason.
  if (got != Got::Bytes) return engine::fail(file.string() + ": " + why);
  auto slots = decodeSave(bytes);
  if (!slots) return engine::fail(file.string() + ": " + slots.error());
  return slots;
}

}  // namespace game
