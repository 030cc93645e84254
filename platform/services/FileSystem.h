#pragma once
// File access as the engine sees it. The engine never calls the OS itself: each backend (desktop,
// headless, a phone browser, Android) supplies this interface, so the saved settings store works
// the same everywhere and tests can put a fake underneath it.
#include <optional>
#include <string>

namespace platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Whole file, or nullopt when it does not exist or can't be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Writes a new file beside `path` (path + ".tmp"), flushes it to disk, then renames it over
  // `path`, so a crash at any moment leaves either the old file or the new one.
  virtual bool WriteFileAtomic(const std::string& path, const std::string& data) = 0;
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool MakeDirectories(const std::string& path) = 0;
};

}  // namespace platform
