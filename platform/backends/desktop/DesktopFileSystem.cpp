/*
 * Passes file calls on to the desktop helpers. WriteFileAtomic replaces a file on the caller's
 * thread, while StartReplace gives the work to `writer_`. Its outcome is then taken once, through
 * ReplaceDone without waiting for the write or through FinishReplace, which waits.
 */
#include "platform/backends/desktop/DesktopFileSystem.h"

#include <sys/stat.h>

#include "platform/backends/desktop/FolderLock.h"
#include "platform/backends/desktop/SafeFiles.h"

namespace platform {

FileRead DesktopFileSystem::ReadFile(const std::string& path, std::size_t maxBytes) {
  return desktop::ReadRegularFile(path, maxBytes);
}

FileResult DesktopFileSystem::WriteFileAtomic(const std::string& path, const std::string& data) {
  return desktop::ReplaceFile(path, data);
}

FileResult DesktopFileSystem::Rename(const std::string& from, const std::string& to) {
  return desktop::RenameFile(from, to);
}

bool DesktopFileSystem::Exists(const std::string& path) {
  struct stat info{};
  // lstat looks at the name itself, where stat would follow a link and fail on a dangling one. Any
  // failure counts as absent, even a folder that may not be searched.
  return ::lstat(path.c_str(), &info) == 0;
}

FileResult DesktopFileSystem::MakeDirectories(const std::string& path) { return desktop::MakeFolders(path); }

std::unique_ptr<FolderClaim> DesktopFileSystem::ClaimFolder(const std::string& folder) {
  return desktop::LockFolder(folder);
}

void DesktopFileSystem::StartReplace(const std::string& path, std::string data) {
  writer_.Start(path, std::move(data));
}

std::optional<FileResult> DesktopFileSystem::ReplaceDone() { return writer_.Done(); }

std::optional<FileResult> DesktopFileSystem::FinishReplace() { return writer_.Finish(); }

}  // namespace platform
