/*
 * Loads a map of integers from a JSON file, answers lookups from memory and writes the whole map
 * back after a change. open sorts the file into missing, readable text, not a store or unreadable,
 * and only text goes on to be parsed. What is wrong with the file decides whether it is moved
 * aside or left alone, and writable_ carries that decision to save. Call open first: until a path
 * is set, changes stay in memory.
 */
#include "engine/core/settings.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace engine {

std::filesystem::path setAsidePath(const std::filesystem::path& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // UTC keeps the name independent of the machine's time zone.
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path aside = path;
  aside += std::string(".damaged-") + stamp;
  // Never overwrite an earlier damaged copy. (A name the file system cannot hold is no copy: the
  // rename then fails and says so.)
  std::error_code ec;
  // Each try starts again from path, so suffixes do not pile up: a second copy within the same
  // second ends in "-2", the next in "-3".
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = path;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}

namespace {

// NotAStore may be moved aside, as its content is known to be wrong; Unreadable must stay in
// place, as its content is unknown. Text has been read but not yet parsed.
enum class Read { Missing, Text, NotAStore, Unreadable };

Read readStore(const std::filesystem::path& file, std::string& text, std::string* why) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return Read::Missing;
  // Checked before opening, since opening a pipe could block.
  if (!std::filesystem::is_regular_file(status)) {
    *why = "it is not a regular file";
    return Read::Unreadable;
  }
  auto size = std::filesystem::file_size(file, ec);
  // When the size cannot be taken, reading goes on and the bounded read below enforces the limit.
  if (!ec && size > Settings::kMaxBytes) {
    *why = std::to_string(size) + " bytes, far more than any settings file";
    return Read::NotAStore;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *why = "it cannot be opened";
    return Read::Unreadable;
  }
  // Read at most one byte past the limit, in case the file grew since its size was taken.
  text.resize(std::size_t(Settings::kMaxBytes) + 1);
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer sets eofbit and failbit, which is the normal case here; only
  // badbit means a real read error.
  if (in.bad()) {
    *why = "reading it failed";
    return Read::Unreadable;
  }
  text.resize(std::size_t(in.gcount()));
  // The limit is 1048576 bytes and the buffer holds 1048577: a file of exactly the limit passes,
  // and one byte more is caught.
  if (text.size() > Settings::kMaxBytes) {
    *why = "more bytes than any settings file";
    return Read::NotAStore;
  }
  return Read::Text;
}

// The store's values, or what is wrong with them.
Result<std::map<std::string, int>> parseStore(const std::string& text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!j.is_object()) return fail("not a JSON object");
  std::map<std::string, int> read;
  // One bad value refuses the whole store, so a partly read map is never returned.
  for (auto& [key, v] : j.items()) {
    if (!v.is_number_integer()) return fail("\"" + key + "\" is not an integer");
    // Each number is compared in the type the parser stored it in, because a huge unsigned value
    // read as signed could wrap into range. 2147483647 passes and 2147483648 is refused.
    bool fits = v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                    : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
    if (!fits) return fail("\"" + key + "\" is " + v.dump() + ", out of the range of a setting");
    read[key] = v.get<int>();
  }
  return read;
}

}  // namespace

void Settings::open(const std::filesystem::path& file, const std::function<void(const std::string&)>& warn,
                    bool writable) {
  file_ = file;
  warn_ = warn;
  writable_ = writable;
  // Opening again must not carry over values from the previous file.
  values_.clear();
  if (file_.empty()) return;
  std::string text, problem;
  Read got = readStore(file_, text, &problem);
  if (got == Read::Missing) return;
  if (got == Read::Text) {
    auto read = parseStore(text);
    if (read) {
      values_ = *std::move(read);
      return;
    }
    // Text that does not parse is handled from here on like a file that is too large.
    problem = read.error();
  }
  auto say = [&](const std::string& line) {
    if (warn_) warn_(line);
  };
  const std::string keptInMemory = "settings made now last until the game closes";
  if (got == Read::Unreadable) {
    // Perhaps a good store that this game may not read: never written over.
    writable_ = false;
    say("warning: cannot read the settings file " + file_.string() + " (" + problem +
        "); left it as it is; " + keptInMemory);
    return;
  }
  const std::string damaged = "warning: settings file " + file_.string() + " is damaged (" + problem + "); ";
  if (!writable_) {
    say(damaged + "left it to the game that holds the folder and started with no settings");
    return;
  }
  std::filesystem::path aside = setAsidePath(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Writing the store again would lose the damaged file: it stays, and nothing is written over it.
    writable_ = false;
    say(damaged + "could not move it to " + aside.string() + " (" + ec.message() +
        "), so left it as it is and started with no settings; " + keptInMemory);
    return;
  }
  // writable_ is still true, so the next change creates a fresh file under the old name.
  say(damaged + "moved it to " + aside.string() + " and started with no settings");
}

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Settings::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Settings::deleteKey(const std::string& key) {
  // erase returns 0 for an unknown key, and then the file is not rewritten.
  if (values_.erase(key)) save();
}

void Settings::deleteAll() {
  values_.clear();
  save();
}

void Settings::save() {
  if (file_.empty() || !writable_) return;
  // Starting from an object makes an empty map come out as {} and not null, which parseStore would
  // refuse.
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string error;
  // A failed write only warns: the values stay in memory, and the next change tries again with the
  // whole map.
  if (!writeFileAtomically(file_, j.dump(2) + "\n", &error) && warn_)
    warn_("warning: settings not saved: " + error);
}

}  // namespace engine
