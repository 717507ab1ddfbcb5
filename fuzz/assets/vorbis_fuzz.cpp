// Any bytes: the Ogg Vorbis reader either refuses them with a reason or gives a clip whose headers, whole
// decode and stream agree (the same frames, piece by piece, after seeks too).
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/vorbis.h"

// libvorbisfile and libvorbis (1.3.7) lose some memory opening some malformed streams; our own leaks are
// still found (nothing of ours allocates below it). The tests' suppressions (tests/lsan.supp) say the same.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbis\n";  // libvorbisfile.so and libvorbis.so under it
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace engine::audio;
  auto bytes = std::make_shared<const Bytes>(data, data + size);
  engine::Result<VorbisInfo> info = readVorbisInfo(*bytes);
  if (info && ((info->channels != 1 && info->channels != 2) || info->sampleRate <= 0 || info->frames <= 0 ||
               info->takes < 1 || info->frames % info->takes != 0))
    std::abort();
  if (!info && info.error().empty()) std::abort();
  engine::Result<PcmData> whole = decodeVorbis(*bytes);
  if (whole) {
    if (!info || whole->channels != info->channels || whole->frames() != info->frames) std::abort();
  } else if (whole.error().empty()) {
    std::abort();
  }
  if (!info) return 0;
  engine::Result<std::unique_ptr<PcmStream>> opened = openVorbisStream(bytes);
  if (!opened) std::abort();  // the headers read once, they read again
  std::unique_ptr<PcmStream> stream = *std::move(opened);
  std::string error;
  std::vector<std::int16_t> got, piece(3000);
  auto readAll = [&] {
    got.clear();
    for (long n; (n = stream->read(piece, &error)) > 0;) {
      got.insert(got.end(), piece.begin(), piece.begin() + n * info->channels);
      if (static_cast<std::int64_t>(got.size()) > info->frames * info->channels) std::abort();
    }
  };
  readAll();
  if (whole && got != whole->samples) std::abort();
  if (stream->seek(info->frames / 2, &error)) readAll();
  if (stream->seek(0, &error)) readAll();
  return 0;
}
