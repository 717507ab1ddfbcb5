/*
 * Reads a file or pipe into a byte vector or a string through one shared template. The reported
 * size is only a first guess: the loop goes on in 64 KiB steps until the stream ends or the limit
 * is reached, and the buffer is then cut to what arrived.
 */
#include "engine/core/read_file.h"

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

template <class Buffer>
std::optional<Buffer> readInto(const std::filesystem::path& file, std::uintmax_t limit, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  Buffer bytes;
  std::size_t got = 0;
  // The size the file says it has first, then whatever more there is in steps (a pipe says none).
  std::size_t want = ec ? 0 : static_cast<std::size_t>(std::min(size, limit));
  constexpr std::size_t kStep = 64 * 1024;
  while (true) {
    bytes.resize(got + want);
    in.read(reinterpret_cast<char*>(bytes.data()) + got, static_cast<std::streamsize>(want));
    got += static_cast<std::size_t>(in.gcount());
    if (!in || got >= limit || in.peek() == std::char_traits<char>::eof()) break;
    want = static_cast<std::size_t>(std::min<std::uintmax_t>(kStep, limit - got));
  }
  bytes.resize(got);
  // A short read sets eof and fail, which just means the data ended; only bad() means the read
  // itself broke, and then the partial bytes are dropped.
  if (in.bad()) {
    if (error) *error = "read failed";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file,
                                                       std::uintmax_t limit, std::string* error) {
  return readInto<std::vector<std::uint8_t>>(file, limit, error);
}

std::optional<std::string> readFileText(const std::filesystem::path& file, std::uintmax_t limit,
                                        std::string* error) {
  return readInto<std::string>(file, limit, error);
}

}  // namespace engine
