/*
 * Fallbacks for a backend that writes at once: StartReplace does the whole write and parks its
 * result in replaced_ for collection.
 */
#include "platform/services/FileSystem.h"

namespace platform {

namespace {

class SoleCopy final : public FolderClaim {
 public:
  FolderOwner Owner() override { return FolderOwner::Us; }
};

}  // namespace

std::unique_ptr<FolderClaim> FileSystem::ClaimFolder(const std::string&) { return std::make_unique<SoleCopy>(); }

void FileSystem::StartReplace(const std::string& path, std::string data) { replaced_ = WriteFileAtomic(path, data); }

std::optional<FileResult> FileSystem::ReplaceDone() {
  std::optional<FileResult> done = std::move(replaced_);
  // Moving from an optional leaves it engaged, so without this the result would be reported again.
  replaced_.reset();
  return done;
}

std::optional<FileResult> FileSystem::FinishReplace() { return ReplaceDone(); }

}  // namespace platform
