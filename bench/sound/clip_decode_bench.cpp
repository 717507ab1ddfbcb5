// What a clip costs where it is played: loading one (its file and headers, all a headless run reads),
// decoding a gun's takes whole the first time it fires, and streaming a music bed a frame's worth at a time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

std::filesystem::path sound(const char* name) {
  return std::filesystem::path(SHAMBLE_SOURCE_CONTENT) / "sounds" / (std::string(name) + ".ogg");
}

void BM_LoadClip(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(engine::readClipFile(sound("MusicLevel1"), &error));
}
BENCHMARK(BM_LoadClip);

void BM_DecodeGunTakes(benchmark::State& state) {
  std::string error;
  auto clip = engine::readClipFile(sound("FireM4A1"), &error);
  for (auto _ : state) benchmark::DoNotOptimize(clip->decode());
  state.counters["seconds of sound"] = clip->length * clip->takes;
}
BENCHMARK(BM_DecodeGunTakes)->Unit(benchmark::kMicrosecond);

void BM_StreamMusicFrame(benchmark::State& state) {
  std::string error;
  auto clip = engine::readClipFile(sound("MusicLevel1"), &error);
  auto stream = *clip->openStream();
  std::vector<std::int16_t> frame(368 * 2);  // 1/60 s at 22,050 frames a second, stereo
  for (auto _ : state)
    if (stream->read(frame, &error) == 0) stream->seek(0, &error);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamMusicFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
