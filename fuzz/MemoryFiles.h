/*
 * Holds each file as one string in a public map keyed by exact path, which the methods share and a
 * fuzz target can fill or inspect directly.
 */
#pragma once
// Files in memory for the fuzz targets: every run starts from nothing and leaves nothing on disk.
#include <map>
#include <string>

#include "platform/services/FileSystem.h"

namespace fuzz {

class MemoryFiles final : public platform::FileSystem {
 public:
  platform::FileRead ReadFile(const std::string& path, std::size_t maxBytes) override {
    platform::FileRead read;
    const auto it = files.find(path);
    // A missing path returns the default-constructed result with no error text set.
    if (it == files.end()) return read;
    // A file of exactly maxBytes still reads.
    if (it->second.size() > maxBytes) {
      read.result = platform::FileRead::Result::TooLarge;
      read.error = "too large";
      return read;
    }
    read.result = platform::FileRead::Result::Read;
    read.bytes = it->second;
    return read;
  }
  platform::FileResult WriteFileAtomic(const std::string& path, const std::string& data) override {
    files[path] = data;
    return platform::FileResult::Done();
  }
  platform::FileResult Rename(const std::string& from, const std::string& to) override {
    const auto it = files.find(from);
    if (it == files.end()) return platform::FileResult::Failed("no such file");
    // Moving the bytes out and erasing before storing keeps a rename onto its own path from losing
    // the file.
    std::string moved = std::move(it->second);
    files.erase(it);
    files[to] = std::move(moved);
    return platform::FileResult::Done();
  }
  bool Exists(const std::string& path) override { return files.contains(path); }
  // Paths are plain keys, so writes need no folder.
  platform::FileResult MakeDirectories(const std::string&) override { return platform::FileResult::Done(); }

  std::map<std::string, std::string> files;
};

}  // namespace fuzz
