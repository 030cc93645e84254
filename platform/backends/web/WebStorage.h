#pragma once
// The saved settings store's files in the browser's local storage: one item per file, keyed by
// its path, durable across reloads and closed tabs. An item is replaced whole by one setItem,
// which either takes effect or throws (a full or forbidden storage), so a save is complete or
// absent, as on the desktop, without a temporary file. Folders are implied by the keys.
//
// Items hold the file's text as it is, so a developer can read the save in the browser's tools.
// The store only ever writes UTF-8 text; bytes that are not UTF-8 would not survive a JavaScript
// string, so such a write is refused rather than stored changed.
//
// Saving always gets through while saving can: a save refused for want of room first makes room
// by removing the damaged copies kept beside it (`...corrupt-N`) and is tried again, and a damaged
// save is moved aside by removing it before its copy is made, so that even one that fills most of
// the quota can be kept (or, failing that, its first 64 KB).
//
// One tab owns the save (WebSaveOwner): the others say so and follow its saves.
#include <memory>
#include <string>

#include "platform/services/FileSystem.h"

namespace platform::web {

class WebStorage final : public FileSystem {
 public:
  FileRead ReadFile(const std::string& path, std::size_t maxBytes) override;
  FileResult WriteFileAtomic(const std::string& path, const std::string& data) override;
  // Frees `from` and keeps its text under `to`: whole where the quota allows, else cut.
  FileResult Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  FileResult MakeDirectories(const std::string& path) override;
  std::unique_ptr<FolderClaim> ClaimFolder(const std::string& folder) override;
};

}  // namespace platform::web
