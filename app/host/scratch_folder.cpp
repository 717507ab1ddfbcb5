#include "app/host/scratch_folder.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace app::host {
namespace {

// The folders a signal must remove, in fixed storage the handler can read without allocating. A slot
// is filled before it is marked used, and unmarked before its folder goes.
constexpr int kSlots = 8;
char gPaths[kSlots][PATH_MAX];
volatile std::sig_atomic_t gUsed[kSlots];

// Removes `name` (below the open folder `parent`) and, when it is a folder, everything in it; system
// calls only. Folders deeper than a data folder's own are not gone into.
void removeTree(int parent, const char* name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || depth > 8) return;
  int dir = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  alignas(8) char buffer[4096];
  // Entries removed while the folder is read may hide others from the same reading: read it again.
  for (int pass = 0; pass < 3 && unlinkat(parent, name, AT_REMOVEDIR) != 0; ++pass) {
    lseek(dir, 0, SEEK_SET);
#if defined(__linux__)
    for (long got; (got = syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0;) {
      for (long at = 0; at < got;) {
        // struct linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name.
        unsigned short length;
        std::memcpy(&length, buffer + at + 16, sizeof length);
        const char* entry = buffer + at + 19;
        if (std::strcmp(entry, ".") != 0 && std::strcmp(entry, "..") != 0) removeTree(dir, entry, depth + 1);
        at += length;
      }
    }
#else
    (void)buffer;  // not Linux (the web build, where no signal ends the program): nothing read here
    break;
#endif
  }
  close(dir);
}

void onSignal(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (gUsed[i]) removeTree(AT_FDCWD, gPaths[i], 0);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "shamble-run-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return;
  path_ = pattern;
  if (pattern.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    if (gUsed[i]) continue;
    std::memcpy(gPaths[i], pattern.c_str(), pattern.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gUsed[i] = 1;
    slot_ = i;
    break;
  }
}

ScratchFolder::~ScratchFolder() {
  if (slot_ >= 0) gUsed[slot_] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void removeScratchOnSignals(std::initializer_list<int> signals) {
  for (int signal : signals) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction mine {};
    mine.sa_handler = onSignal;
    sigemptyset(&mine.sa_mask);
    sigaction(signal, &mine, nullptr);
  }
}

}  // namespace app::host
