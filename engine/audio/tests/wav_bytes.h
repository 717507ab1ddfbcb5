#pragma once
// Builds WAV files in memory for the audio tests.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio::test {

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
inline void putTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));  // GCC 12 -O3 misreads insert
}

struct WavLayout {
  unsigned format = 1, channels = 1, rate = 8000, bits = 16;
  unsigned blockAlign = 0;  // 0: the right one
  std::vector<std::uint8_t> data;
  bool extraChunk = false;  // a "LIST" chunk of odd size before the data
};

inline std::vector<std::uint8_t> makeWav(const WavLayout& s) {
  std::vector<std::uint8_t> b;
  putTag(b, "RIFF");
  put32(b, 0);  // patched below
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  unsigned align = s.blockAlign ? s.blockAlign : s.channels * s.bits / 8;
  put16(b, s.format);
  put16(b, s.channels);
  put32(b, s.rate);
  put32(b, s.rate * align);
  put16(b, align);
  put16(b, s.bits);
  if (s.extraChunk) {
    putTag(b, "LIST");
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  }
  putTag(b, "data");
  put32(b, static_cast<std::uint32_t>(s.data.size()));
  b.insert(b.end(), s.data.begin(), s.data.end());
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

}  // namespace engine::audio::test
