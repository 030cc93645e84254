#pragma once
// Files on a POSIX desktop (Linux now; the same calls serve the headless runner and tests):
// SafeFiles' reads and crash-safe replaces, the data folder's lock (FolderLock), and replaces
// made on a thread of their own (BackgroundWriter) so that a slow disk never stalls a frame.
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/desktop/BackgroundWriter.h"
#include "platform/services/FileSystem.h"

namespace platform {

class DesktopFileSystem final : public FileSystem {
 public:
  FileRead ReadFile(const std::string& path, std::size_t maxBytes) override;
  FileResult WriteFileAtomic(const std::string& path, const std::string& data) override;
  FileResult Rename(const std::string& from, const std::string& to) override;
  // True when anything at all carries the name (a dangling link too), since renaming onto
  // such a name would destroy it.
  bool Exists(const std::string& path) override;
  FileResult MakeDirectories(const std::string& path) override;
  std::unique_ptr<FolderClaim> ClaimFolder(const std::string& folder) override;
  void StartReplace(const std::string& path, std::string data) override;
  std::optional<FileResult> ReplaceDone() override;
  std::optional<FileResult> FinishReplace() override;

 private:
  desktop::BackgroundWriter writer_;
};

}  // namespace platform
