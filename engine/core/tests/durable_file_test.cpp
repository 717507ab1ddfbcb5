// What a durable write asks of the file system, watched at the system calls themselves: this program
// defines fsync, fdatasync and the renames, which the write (and the standard library's rename under it)
// then call in place of the C library's. Each records what it was asked and passes the call on, or fails
// it when a test says so.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/durable_file.h"

namespace {

namespace fs = std::filesystem;

struct Watch {
  bool on = false;
  std::vector<std::string> calls;  // "flush PATH" and "rename FROM -> TO", in the order made
  int failFlushesWith = 0;         // an errno for every flush while set
};
Watch watch;

std::string pathOf(int fd) {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer - 1);
  return n < 0 ? "fd " + std::to_string(fd) : std::string(buffer, std::size_t(n));
}

std::string absolute(int dirfd, const char* path) {
  if (path[0] == '/' || dirfd == AT_FDCWD) return fs::absolute(path).lexically_normal().string();
  return (fs::path(pathOf(dirfd)) / path).lexically_normal().string();
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int flushed(const char* name, int fd) {
  if (watch.on) {
    watch.calls.push_back("flush " + pathOf(fd));
    if (watch.failFlushesWith) {
      errno = watch.failFlushesWith;
      return -1;
    }
  }
  return next<int (*)(int)>(name)(fd);
}

void renamed(int fromDir, const char* from, int toDir, const char* to) {
  if (watch.on) watch.calls.push_back("rename " + absolute(fromDir, from) + " -> " + absolute(toDir, to));
}

}  // namespace

extern "C" {
int fsync(int fd) {
  return flushed("fsync", fd);
}
int fdatasync(int fd) {
  return flushed("fdatasync", fd);
}
int rename(const char* from, const char* to) {
  renamed(AT_FDCWD, from, AT_FDCWD, to);
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  renamed(fromDir, from, toDir, to);
  return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  renamed(fromDir, from, toDir, to);
  return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to,
                                                                                  flags);
}
}

namespace engine {
namespace {

class DurableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("shamble-durable-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    dir = fs::canonical(dir);
  }
  void TearDown() override {
    watch = {};
    fs::remove_all(dir);
  }
  // The calls one write makes.
  std::vector<std::string> write(const fs::path& file, const std::string& bytes, bool* ok = nullptr,
                                 std::string* error = nullptr) {
    watch.calls.clear();
    watch.on = true;
    bool wrote = writeFileAtomically(file, bytes, error);
    watch.on = false;
    if (ok) *ok = wrote;
    return watch.calls;
  }
  static std::string read(const fs::path& file) {
    std::ostringstream s;
    s << std::ifstream(file, std::ios::binary).rdbuf();
    return s.str();
  }
  fs::path dir;
};

// The temporary of one write: its name is the file's with this write's own marks (isWriteTemporary).
bool isTemporaryOf(const std::string& path, const fs::path& file) {
  std::string stem = file.string() + ".tmp-";
  return path.rfind(stem, 0) == 0 && isWriteTemporary(fs::path(path).filename().string());
}

// The new bytes reach the disk under the temporary's name before the rename puts them in place, and the
// folder is flushed after it, so that the new name is on the disk too. A new file and one replaced alike.
TEST_F(DurableFile, FlushesTheTemporaryThenRenamesItThenFlushesTheFolder) {
  const fs::path file = dir / "slots" / "save.gd";
  for (const char* bytes : {"first", "second"}) {
    SCOPED_TRACE(bytes);
    std::vector<std::string> calls = write(file, bytes);
    ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
    ASSERT_EQ(calls[0].rfind("flush ", 0), 0u) << calls[0];
    std::string tmp = calls[0].substr(6);
    EXPECT_TRUE(isTemporaryOf(tmp, file)) << tmp;
    EXPECT_EQ(calls[1], "rename " + tmp + " -> " + file.string());
    EXPECT_EQ(calls[2], "flush " + file.parent_path().string());
  }
  EXPECT_EQ(read(file), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "no temporary left";
}

// A temporary that cannot be flushed is never renamed into place: the previous bytes stay, whole.
TEST_F(DurableFile, ATemporaryThatCannotBeFlushedIsNeverRenamed) {
  const fs::path file = dir / "save.gd";
  ASSERT_TRUE(writeFileAtomically(file, "previous", nullptr));
  watch.failFlushesWith = EIO;
  bool ok = true;
  std::string error;
  std::vector<std::string> calls = write(file, "new", &ok, &error);
  ASSERT_EQ(calls.size(), 1u) << ::testing::PrintToString(calls);
  EXPECT_TRUE(calls[0].rfind("flush ", 0) == 0 && isTemporaryOf(calls[0].substr(6), file)) << calls[0];
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot flush"), std::string::npos) << error;
  EXPECT_EQ(read(file), "previous");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
}

}  // namespace
}  // namespace engine
