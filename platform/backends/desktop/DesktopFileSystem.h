#pragma once
// Files on a POSIX desktop (Linux now; the same calls serve the headless runner and tests).
// Writes go through a temporary file, fsync and rename, so a save interrupted by a crash or a
// power cut never leaves the player's progress half written.
#include <optional>
#include <string>

#include "platform/services/FileSystem.h"

namespace platform {

class DesktopFileSystem final : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFileAtomic(const std::string& path, const std::string& data) override;
  bool Rename(const std::string& from, const std::string& to) override;
  // True when anything at all carries the name (a dangling link too), since renaming onto
  // such a name would destroy it.
  bool Exists(const std::string& path) override;
  // Creates the folder and any missing parents; true when it exists as a folder afterwards.
  bool MakeDirectories(const std::string& path) override;
};

}  // namespace platform
