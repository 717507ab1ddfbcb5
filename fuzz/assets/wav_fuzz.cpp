// Any bytes: the WAV reader either decodes them into a consistent clip or refuses them with a reason.
#include <cstdlib>

#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  auto r = engine::audio::readWav({data, size});
  if (r) {
    const engine::audio::PcmData& p = *r;
    bool consistent = (p.channels == 1 || p.channels == 2) && p.sampleRate > 0 &&
                      (p.bitsPerSample == 8 || p.bitsPerSample == 16) &&
                      p.samples.size() % static_cast<size_t>(p.channels) == 0 && p.length() >= 0;
    if (!consistent) std::abort();
  } else if (r.error().empty()) {
    std::abort();
  }
  return 0;
}
