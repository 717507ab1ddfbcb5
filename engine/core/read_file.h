#pragma once
// Reading a file's bytes in one go, the way every loader of outside data starts: one read of the size the
// file says it has, not a byte at a time.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The first `limit` bytes of `file` (all of it when it holds no more); a file whose size is not known up
/// front (a pipe) is read to its end all the same. None, with `error` set to the reason ("cannot be read",
/// "read failed"), when the file does not open or a read fails.
std::optional<std::vector<std::uint8_t>> readFileBytes(
    const std::filesystem::path& file, std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max(),
    std::string* error = nullptr);

/// The same, as text (the bytes as they are; no line endings are changed).
std::optional<std::string> readFileText(const std::filesystem::path& file,
                                        std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max(),
                                        std::string* error = nullptr);

}  // namespace engine
