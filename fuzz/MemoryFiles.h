#pragma once
// Files in memory for the fuzz targets: every run starts from nothing and leaves nothing on disk.
#include <map>
#include <optional>
#include <string>

#include "platform/services/FileSystem.h"

namespace fuzz {

class MemoryFiles final : public platform::FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteFileAtomic(const std::string& path, const std::string& data) override {
    files[path] = data;
    return true;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    const auto it = files.find(from);
    if (it == files.end()) return false;
    std::string moved = std::move(it->second);
    files.erase(it);
    files[to] = std::move(moved);
    return true;
  }
  bool Exists(const std::string& path) override { return files.contains(path); }
  bool MakeDirectories(const std::string&) override { return true; }

  std::map<std::string, std::string> files;
};

}  // namespace fuzz
