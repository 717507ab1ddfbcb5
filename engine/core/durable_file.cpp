#include "engine/core/durable_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::string describe(const std::string& what, const std::filesystem::path& file, int err) {
  return what + " " + file.string() + ": " + std::strerror(err);
}

bool writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

#if defined(__EMSCRIPTEN__)
// In a browser the files live in memory, and the page keeps their durable copy in the browser's storage
// (IndexedDB, in one transaction a flush): flushing to the disk is handing the folder to the page.
// clang-format off
EM_JS(void, flushToBrowserStorage, (const char* path), {
  if (Module.flushFile) Module.flushFile(UTF8ToString(path));
});
// clang-format on
#endif

// Flushes a folder's entries (the rename) to the disk. Some file systems cannot sync a folder; that is
// not a failure of the write.
void syncFolder(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
  flushToBrowserStorage(folder.c_str());
#else
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
#endif
}

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  // The result in ec is not checked: if the folder could not be made, the open below fails and
  // reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = temporaryPathFor(path);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return false;
  };
  // O_TRUNC reuses a temporary left by an earlier crash.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(describe("cannot write", tmp, errno));
  if (!writeAll(fd, bytes)) {
    // Saved first, because close may overwrite errno.
    int err = errno;
    ::close(fd);
    return fail(describe("cannot write", tmp, err));
  }
  // Must precede the rename; otherwise a power loss could leave the new name on incomplete data.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail(describe("cannot flush", tmp, err));
  }
  if (::close(fd) != 0) return fail(describe("cannot write", tmp, errno));
  std::filesystem::rename(tmp, path, ec);
  if (ec) return fail("cannot replace " + path.string() + ": " + ec.message());
  syncFolder(path.parent_path());
  return true;
}

bool removeStaleTemporary(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::remove(temporaryPathFor(path), ec);
}

}  // namespace engine
