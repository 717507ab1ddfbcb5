#pragma once
// Shared by the save tests: a scratch data folder, file bytes, and slots built from a short recipe.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/save/save_format.h"

namespace game::test {

using Bytes = std::vector<std::uint8_t>;

/// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> n{0};
    path_ = std::filesystem::temp_directory_path() /
            ("shamble-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  /// Every entry of the folder, by name.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path path_;
};

inline Bytes fileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

/// A record with the given values and the weapon ids appended in order.
inline std::shared_ptr<GameData> record(int kill, int headshot, int distance, std::vector<int> weapons = {},
                                        std::vector<int> setSlots = {}) {
  auto g = std::make_shared<GameData>(kill, headshot, distance);
  for (int w : weapons) g->weaponList.Add(w);
  for (int s : setSlots) (*g->missionStatus)[static_cast<std::size_t>(s)] = true;
  return g;
}

/// Field by field, with the list's capacity and change counter.
inline void expectSameRecord(const GameData& a, const GameData& b) {
  EXPECT_EQ(a.distance, b.distance);
  EXPECT_EQ(a.kill, b.kill);
  EXPECT_EQ(a.headshot, b.headshot);
  EXPECT_EQ(a.weaponList, b.weaponList);
  EXPECT_EQ(a.weaponList.capacity(), b.weaponList.capacity());
  EXPECT_EQ(a.weaponList.version(), b.weaponList.version());
  ASSERT_TRUE(a.missionStatus && b.missionStatus);
  EXPECT_EQ(*a.missionStatus, *b.missionStatus);
}

inline void expectSameSlots(const SaveSlots& a, const SaveSlots& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    ASSERT_EQ(a[i] == nullptr, b[i] == nullptr);
    if (a[i]) expectSameRecord(*a[i], *b[i]);
  }
}

}  // namespace game::test
