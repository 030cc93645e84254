#pragma once
// The saved settings store's files in the browser's local storage: one item per file, keyed by
// its path, durable across reloads and closed tabs. An item is replaced whole by one setItem,
// which either takes effect or throws (a full or forbidden storage), so a save is complete or
// absent, as on the desktop, without a temporary file. Folders are implied by the keys.
//
// Items hold the file's text as it is, so a developer can read the save in the browser's tools.
// The store only ever writes UTF-8 text; bytes that are not UTF-8 would not survive a JavaScript
// string, so such a write is refused rather than stored changed.
#include <optional>
#include <string>

#include "platform/services/FileSystem.h"

namespace platform::web {

class WebStorage final : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) override;
  bool WriteFileAtomic(const std::string& path, const std::string& data) override;
  // Copies the item to its new key, then removes the old one: at every moment the file exists
  // under at least one of the names.
  bool Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  bool MakeDirectories(const std::string& path) override;
};

}  // namespace platform::web
