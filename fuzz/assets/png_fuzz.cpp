// Any bytes: the engine's PNG reader either decodes them into a whole picture a phone takes, or refuses
// them with a reason and no pixels; a picture it decodes is refused, from its header, by a budget one
// byte short of it.
#include <cstdlib>

#include "engine/picture/png_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace engine::picture;
  auto read = decodePng({data, size});
  if (!read) {
    if (read.error().empty()) std::abort();
    return 0;
  }
  const Rgba& image = *read;
  if (image.width < 1 || image.width > kMaxSide || image.height < 1 || image.height > kMaxSide ||
      image.pixels.size() != decodedBytes(std::uint64_t(image.width), std::uint64_t(image.height)))
    std::abort();
  auto again = decodePng({data, size}, image.pixels.size() - 1);
  if (again || again.error().empty()) std::abort();
  return 0;
}
