#pragma once
// Files that must survive a crash, a power loss or a second game on the same folder whole: the save, the
// settings store, stored meshes; and the hold one running game has on its persistent data folder.
//
// This header is the whole of the platform's part of the file layer. durable_file_posix.cpp implements it
// with POSIX files (every desktop build); a build whose files live elsewhere (a browser's storage)
// supplies its own source with the same declarations and the rest of the engine is unchanged.
#include <filesystem>
#include <string>

namespace engine {

/// Writes `bytes` to `path` as durable stores do: into a temporary of this write's own beside `path`
/// (created exclusively, so no other writer, in this process or another, ever opens it), flushed to the
/// disk, renamed over `path`, and the folder flushed so that the new name is on the disk too. After a
/// crash or power loss at any moment, and whatever other writers of `path` do meanwhile, `path` holds
/// either the previous bytes or the whole of one write's. False with `error` set when it fails; the
/// previous file is then left whole and only this write's temporary is removed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string* error);

/// Whether `name` (a file name, no folder) is what writeFileAtomically names its temporaries: the target's
/// name followed by ".tmp-" and the writer's marks, or by ".tmp" alone as earlier versions did.
bool isWriteTemporary(const std::string& name);

/// Removes every write temporary (isWriteTemporary) in `folder`: what interrupted writes left behind.
/// None of them ever holds a file's committed contents (the rename is what commits), so none is ever
/// read in a file's place. Only the holder of the folder (FolderLock) may call it: another game's write
/// in progress would lose its temporary. Returns how many it removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

/// The hold a running game has on its persistent data folder, so that a second game on the same folder
/// knows it is not alone and leaves the folder's files to the first. Advisory: it binds only the games
/// that ask for it, and the system releases it when the holder ends, however it ends (a crash, a kill).
class FolderLock {
 public:
  enum class State {
    Held,           ///< this game holds the folder
    HeldElsewhere,  ///< another game holds it
    Unavailable,    ///< the folder cannot be locked (a read-only folder, a file system without locks)
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Tries to hold `folder` (through its file kLockFileName, made when missing), never waiting. For
  /// Unavailable, `error` (when given) says why.
  State tryHold(const std::filesystem::path& folder, std::string* error = nullptr);
  bool held() const { return handle_ >= 0; }
  /// Lets go of the folder (also done by the destructor).
  void release();

  /// The file in the folder that the hold is taken on. It stays there, empty, when no game runs.
  static constexpr const char* kLockFileName = ".lock";

 private:
  int handle_ = -1;  ///< the platform's handle of the held lock; -1 when none
};

}  // namespace engine
