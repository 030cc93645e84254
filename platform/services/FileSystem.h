#pragma once
// File access as the engine sees it. The engine never calls the OS itself: each backend (desktop,
// headless, a phone browser, Android) supplies this interface, so the saved settings store works
// the same everywhere and tests can put a fake underneath it.
//
// Every call reports what went wrong in words a player can be shown ("the disk is full"), and none
// of them throws, blocks on something that is not a file, or reads more than it is allowed to.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The outcome of a change to files: done, or why not.
struct FileResult {
  std::string error;  // empty: done
  bool ok() const { return error.empty(); }
  static FileResult Done() { return {}; }
  static FileResult Failed(std::string why) { return {why.empty() ? std::string("it failed") : std::move(why)}; }
};

// What reading a file found.
struct FileRead {
  enum class Result {
    Read,        // `bytes` holds the whole file
    Missing,     // nothing carries the name (its folder may be missing too)
    TooLarge,    // a file longer than the reader's limit; none of it was read
    NotAFile,    // a folder, FIFO, device or socket: never opened for reading
    Failed,      // it is there but could not be read (no permission, an I/O error)
  };
  Result result = Result::Missing;
  std::string bytes;
  std::string error;  // for every result but Read and Missing: why, for a message
  bool ok() const { return result == Result::Read; }
};

// Who may write in a data folder: one copy of the game at a time, so that two copies (or two
// browser tabs) never overwrite each other's progress.
enum class FolderOwner {
  Us,         // this copy writes there
  Undecided,  // not known yet (a browser asks for its lock and is answered a little later)
  Elsewhere,  // another copy of the game writes there; this one must not
};

class FolderClaim {
 public:
  virtual ~FolderClaim() = default;
  // Asked once a frame; may go from Undecided to either, and from Elsewhere to Us where the
  // platform hands the folder on when the other copy ends (the browser).
  virtual FolderOwner Owner() = 0;
  // True (once) when the owner changed the folder's files since the last call: a copy that does
  // not own the folder follows the owner's saves by reading them again.
  virtual bool ChangedElsewhere() { return false; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole of a regular file of at most `maxBytes` bytes. Anything longer, and anything that
  // is not a regular file (a FIFO, a device, a folder), is refused without being read.
  virtual FileRead ReadFile(const std::string& path, std::size_t maxBytes) = 0;
  // Replaces `path` with `data`: written to a temporary file beside it that is new and this
  // writer's own (created exclusively, never through a link), flushed to the disk, then renamed
  // over `path`, so a crash at any moment leaves either the old file or the new one. Nothing
  // outside `path`'s folder is written; a link at `path` is replaced, never followed.
  virtual FileResult WriteFileAtomic(const std::string& path, const std::string& data) = 0;
  virtual FileResult Rename(const std::string& from, const std::string& to) = 0;
  // True when anything at all carries the name (a dangling link too).
  virtual bool Exists(const std::string& path) = 0;
  // Creates the folder and any missing parents; done when it is a folder afterwards.
  virtual FileResult MakeDirectories(const std::string& path) = 0;

  // Claims `folder` for this copy of the game for as long as the claim lives. Here: no other
  // copy exists (a fake, a platform that runs one copy).
  virtual std::unique_ptr<FolderClaim> ClaimFolder(const std::string& folder);

  // Saving without waiting. StartReplace begins a WriteFileAtomic; ReplaceDone gives its result
  // once it is over (once; nullopt while it runs or when none was started); FinishReplace waits
  // for it. One replace at a time: StartReplace waits for the one before. A backend that can
  // write on another thread (the desktop) does, so that a slow disk never stalls a frame; here
  // the write is made at once.
  virtual void StartReplace(const std::string& path, std::string data);
  virtual std::optional<FileResult> ReplaceDone();
  virtual std::optional<FileResult> FinishReplace();

 private:
  std::optional<FileResult> replaced_;
};

}  // namespace platform
