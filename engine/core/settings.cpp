#include "engine/core/settings.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

std::filesystem::path setAsidePath(const std::filesystem::path& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path aside = path;
  aside += std::string(".damaged-") + stamp;
  // Never overwrite an earlier damaged copy.
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = path;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  return aside;
}

void Settings::open(const std::filesystem::path& file, const std::function<void(const std::string&)>& warn) {
  file_ = file;
  warn_ = warn;
  values_.clear();
  if (file_.empty()) return;
  removeStaleTemporary(file_);  // an interrupted write's leftover, never the store itself
  if (!std::filesystem::exists(file_)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string problem;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.str());
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (problem.empty() && !j.is_object()) problem = "not a JSON object";
  std::map<std::string, int> read;
  for (auto it = j.begin(); problem.empty() && it != j.end(); ++it) {
    if (!it->is_number_integer())
      problem = "\"" + it.key() + "\" is not an integer";
    else
      read[it.key()] = it->get<int>();
  }
  if (problem.empty()) {
    values_ = std::move(read);
    return;
  }
  std::filesystem::path aside = setAsidePath(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (warn_)
    warn_("warning: settings file " + file_.string() + " is damaged (" + problem + "); moved it to " +
          aside.string() + " and started with no settings");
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
  if (values_.erase(key)) save();
}

void Settings::deleteAll() {
  values_.clear();
  save();
}

void Settings::save() {
  if (file_.empty()) return;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string error;
  if (!writeFileAtomically(file_, j.dump(2) + "\n", &error) && warn_)
    warn_("warning: settings not saved: " + error);
}

}  // namespace engine
