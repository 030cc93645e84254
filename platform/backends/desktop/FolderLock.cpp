#include "platform/backends/desktop/FolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backends/desktop/SafeFiles.h"

namespace platform::desktop {
namespace {

class FolderLockClaim final : public FolderClaim {
 public:
  FolderLockClaim(int fd, FolderOwner owner) : fd_(fd), owner_(owner) {}
  ~FolderLockClaim() override {
    if (fd_ >= 0) ::close(fd_);  // lets the lock go
  }
  FolderLockClaim(const FolderLockClaim&) = delete;
  FolderLockClaim& operator=(const FolderLockClaim&) = delete;
  FolderOwner Owner() override { return owner_; }

 private:
  int fd_;
  FolderOwner owner_;
};

void RemoveLeftoverTemporaries(int folderFd) {
  const int listFd = ::dup(folderFd);
  if (listFd < 0) return;
  DIR* list = ::fdopendir(listFd);
  if (!list) {
    ::close(listFd);
    return;
  }
  while (const dirent* entry = ::readdir(list)) {
    if (!IsLeftoverTemporaryName(entry->d_name)) continue;
    struct stat info{};
    // Only a regular file of that name, never a folder or a link that happens to carry it.
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(list);
}

}  // namespace

std::unique_ptr<FolderClaim> LockFolder(const std::string& folder) {
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // A folder that cannot be opened cannot be written either; the store finds that out itself.
  if (fd < 0) return std::make_unique<FolderLockClaim>(-1, FolderOwner::Us);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return std::make_unique<FolderLockClaim>(-1, FolderOwner::Elsewhere);
  }
  // Any other refusal (a file system without locks) leaves the folder to this copy, as before
  // locks existed.
  if (rc == 0) RemoveLeftoverTemporaries(fd);
  return std::make_unique<FolderLockClaim>(fd, FolderOwner::Us);
}

}  // namespace platform::desktop
