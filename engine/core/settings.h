#pragma once
// A small store of integers by key, kept as a JSON file in the persistent data folder. Every change is
// written whole through writeFileAtomically, so a crash or power loss never leaves half a file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/durable_file.h"

namespace engine {

class Settings {
 public:
  /// Reads the store at `file`. A file that is not a store (damaged, larger than kMaxBytes, a value that
  /// is not a 32-bit integer) is moved aside (its name gets the time) with a warning through `warn`, and
  /// the store starts empty; when it cannot be moved, it is left as it is and never written over. An
  /// empty path keeps the store in memory only, and so does `writable` false (another game holds the
  /// folder): the file is then read but never changed.
  void open(const std::filesystem::path& file, const std::function<void(const std::string&)>& warn,
            bool writable = true);

  /// The largest settings file read. The store is a handful of integers; anything near this is not one.
  static constexpr std::uintmax_t kMaxBytes = 1u << 20;

  int getInt(const std::string& key, int fallback = 0) const;
  void setInt(const std::string& key, int value);
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void deleteKey(const std::string& key);
  void deleteAll();
  const std::map<std::string, int>& values() const { return values_; }

 private:
  void save();

  std::filesystem::path file_;
  std::function<void(const std::string&)> warn_;
  bool writable_ = true;
  std::map<std::string, int> values_;
};

/// The path a damaged file is moved to: beside it, with the wall-clock time in its name.
std::filesystem::path setAsidePath(const std::filesystem::path& path);

}  // namespace engine
