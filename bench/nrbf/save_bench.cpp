// A full save: the weapon record with every weapon unlocked and five level records with their
// missions done, as at the end of a run (two saves) or a reset (six).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/nrbf/reader.h"
#include "game/save/save_file.h"
#include "game/save/save_format.h"

namespace {

game::SaveSlots fullSave() {
  game::SaveSlots s;
  s[0] = std::make_shared<game::GameData>();
  for (int id = 1; id <= 12; ++id) s[0]->weaponList.Add(id);
  for (int level = 1; level < game::kSaveSlots; ++level) {
    s[static_cast<std::size_t>(level)] =
        std::make_shared<game::GameData>(120 * level, 30 * level, 1500 * level);
    for (int slot = 1; slot <= 5; ++slot)
      (*s[static_cast<std::size_t>(level)]->missionStatus)[static_cast<std::size_t>(slot)] = true;
  }
  return s;
}

void BM_EncodeSave(benchmark::State& state) {
  game::SaveSlots slots = fullSave();
  for (auto _ : state) benchmark::DoNotOptimize(game::encodeSave(slots));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(game::encodeSave(slots).size()));
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
  auto bytes = game::encodeSave(fullSave());
  for (auto _ : state) benchmark::DoNotOptimize(game::decodeSave(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSave);

void BM_ReadStream(benchmark::State& state) {
  auto bytes = game::encodeSave(fullSave());
  for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::read(bytes));
}
BENCHMARK(BM_ReadStream);

// What SaveGameData and LoadGameData do on disk: a temporary file renamed over the save, then the
// save read back.
void BM_SaveFileWrittenAndReadBack(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("shamble-save-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  game::SaveSlots slots = fullSave();
  game::SaveSlots back;
  for (auto _ : state) {
    game::writeSaveFile(dir.string(), slots, nullptr);
    game::readSaveFile(dir.string(), back, nullptr);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFileWrittenAndReadBack);

}  // namespace
