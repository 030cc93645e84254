#pragma once
// The safe way to read and write the player's files on a POSIX desktop, for everything the game
// keeps in its data folder (the saved settings now, player-made levels next) and for the files a
// user names (screenshots, level overrides).
//
// - ReadRegularFile reads only a regular file and at most a given number of bytes: a FIFO, a
//   device (a link to /dev/zero) or a folder is refused before a byte is read, so nothing can hang
//   the game or fill its memory.
// - ReplaceFile writes through a temporary file of its own beside the target (created new and
//   exclusive, so a link planted there is never followed), flushes it to the disk and renames it
//   over the target, then flushes the folder: a crash at any moment leaves the old file or the new
//   one, and nothing is written outside the target's folder. A link at the target is replaced,
//   not written through.
// - Every failure comes back as words a player can be shown, never as an exception.
//
// The functions hold no state and may run on any thread.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services/FileSystem.h"

namespace platform::desktop {

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);
FileResult ReplaceFile(const std::string& path, std::string_view data);
FileResult RenameFile(const std::string& from, const std::string& to);
FileResult MakeFolders(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string ParentFolder(const std::string& path);

// ReplaceFile's temporary files are named `<target>.tmp-XXXXXX`; one left by a writer that was
// killed is removed by the next owner of the folder (FolderLock).
bool IsLeftoverTemporaryName(std::string_view name);

// What an error number means for the player: "the disk is full", "no permission to write there".
// `writing` picks the words for a write or a read.
std::string DescribeError(int error, bool writing);

// Faults made on purpose, for tests of what a player's disk can do that a test machine cannot
// (an I/O error, a full disk): the error number every read or write then fails with (0: none).
// Set from DIMROLL_FILE_FAULTS (a comma list of read:ERRNO and write:ERRNO, ERRNO being a name
// such as EIO, ENOSPC, EACCES, EROFS) when the first file is touched, or by a test directly.
struct FileFaults {
  std::atomic<int> readError{0};
  std::atomic<int> writeError{0};
  static FileFaults& Current();
};

}  // namespace platform::desktop
