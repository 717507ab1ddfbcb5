// The file layer on POSIX files: temporaries created exclusively, fsync and rename for durable writes,
// flock for the data folder's hold. The web build uses it too, on the browser's in-memory files: there
// the flush of a folder hands it to the page, which keeps its durable copy in the browser's storage
// (IndexedDB, the folder's changes in one transaction), and the page holds the folder against another tab.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/durable_file.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(void, flushToBrowserStorage, (const char* path), {
  if (Module.flushFile) Module.flushFile(UTF8ToString(path));
});
// clang-format on
#endif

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

bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Creates this write's temporary beside `path`: "NAME.tmp-PID-N", N counting this process's writes. The
// exclusive create makes it this write's alone; a name taken (a leftover of a process that had the same
// id) is passed over.
int createTemporary(const std::filesystem::path& path, std::filesystem::path& tmp) {
  static std::atomic<unsigned long> writes{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(writes++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool isWriteTemporary(const std::string& name) {
  std::size_t at = name.rfind(".tmp");
  if (at == 0 || at == std::string::npos) return false;
  std::string marks = name.substr(at + 4);
  if (marks.empty()) return true;  // an earlier version's one temporary per file
  std::size_t dash = marks.find('-', 1);
  return marks[0] == '-' && dash != std::string::npos && allDigits(marks.substr(1, dash - 1)) &&
         allDigits(marks.substr(dash + 1));
}

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp;
  int fd = createTemporary(path, tmp);
  if (fd < 0) {
    if (error) *error = describe("cannot write", tmp, errno);
    return false;
  }
  // From here on the temporary is this write's own: a failure removes it, and nothing else.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return false;
  };
  if (!writeAll(fd, bytes)) {
    int err = errno;
    ::close(fd);
    return fail(describe("cannot write", tmp, err));
  }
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

int removeStaleTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (isWriteTemporary(it->path().filename().string()) && it->is_regular_file(ignored) &&
        std::filesystem::remove(it->path(), ignored))
      ++removed;
  }
  return removed;
}

FolderLock::~FolderLock() {
  release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : handle_(other.handle_) {
  other.handle_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

FolderLock::State FolderLock::tryHold(const std::filesystem::path& folder, std::string* error) {
  release();
  std::filesystem::path file = folder / kLockFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder the game may read but not write: a lock file left there earlier can still be held.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = describe("cannot lock", file, errno);
    return State::Unavailable;
  }
  // flock binds the open file, not the process: a second hold, even from this process, is refused.
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r == 0) {
    handle_ = fd;
    return State::Held;
  }
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return State::HeldElsewhere;
  if (error) *error = describe("cannot lock", file, err);
  return State::Unavailable;
}

void FolderLock::release() {
  if (handle_ < 0) return;
  ::close(handle_);  // closing the file lets go of its lock
  handle_ = -1;
}

}  // namespace engine
