// Writes save files as the game writes them, for the save fuzzer to start from:
//   make_save_seeds OUT_DIR
// Six empty slots, six fresh records, one record shared by two slots, long lists that have grown, every
// mission mark set, and the first launch's single record: the shapes a real save takes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/save/save_format.h"

namespace {

using game::GameData;
using game::SaveSlots;

void write(const std::filesystem::path& dir, const std::string& name, const SaveSlots& slots) {
  std::vector<std::uint8_t> bytes = game::encodeSave(slots);
  std::ofstream out(dir / (name + ".gd"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::shared_ptr<GameData> record(int kill, int headshot, int distance, int weapons, int marks) {
  auto g = std::make_shared<GameData>(kill, headshot, distance);
  for (int i = 0; i < weapons; ++i) g->weaponList.Add(1 + i % 12);
  for (int i = 0; i < marks && i < 10; ++i) (*g->missionStatus)[std::size_t(i)] = true;
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_save_seeds OUT_DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  write(dir, "empty", SaveSlots{});
  SaveSlots fresh;
  for (auto& s : fresh) s = std::make_shared<GameData>();
  write(dir, "fresh", fresh);
  SaveSlots first{};
  first[0] = record(0, 0, 0, 1, 0);
  first[1] = record(12, 3, 480, 0, 1);
  write(dir, "first-run", first);
  SaveSlots shared{};
  shared[1] = shared[2] = record(50, 15, 1000, 3, 4);
  shared[0] = record(0, 0, 0, 5, 0);
  write(dir, "shared-record", shared);
  SaveSlots grown;
  for (int i = 0; i < 6; ++i) grown[std::size_t(i)] = record(100 + i, 40 + i, 1200 + i, 1 << (i + 1), 10);
  write(dir, "grown-lists", grown);
  return 0;
}
