#include "platform/backends/desktop/DesktopFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace platform {
namespace {

// Every call that can be interrupted by a signal is retried, so a stray signal never turns a
// save into a failure (or, worse, into a short file).
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool FsyncRetrying(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Closes on scope exit, so every early return below releases its descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports the result: on some file systems a failed write only shows up here.
  // Not retried on EINTR: on Linux the descriptor is gone either way.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& data) {
  const char* next = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write is not an error: the rest goes in the next call.
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The rename itself is only durable once the folder's entry list reaches the disk.
bool SyncFolder(const std::string& folder) {
  FileDescriptor dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return false;
  if (!FsyncRetrying(dir.get())) {
    // Some file systems cannot sync a folder at all; there is nothing more to wait for.
    if (errno != EINVAL && errno != ENOTSUP) return false;
  }
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<std::string> DesktopFileSystem::ReadFile(const std::string& path) {
  FileDescriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  std::string contents;
  try {
    struct stat info{};
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
      contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;  // e.g. a folder, or an I/O error
      }
      if (got == 0) break;
      contents.append(buffer, static_cast<std::size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // a file too large to hold counts as unreadable, not as a crash
  } catch (const std::length_error&) {
    return std::nullopt;
  }
  return contents;
}

bool DesktopFileSystem::WriteFileAtomic(const std::string& path, const std::string& data) {
  const std::string temporary = path + ".tmp";
  FileDescriptor file(
      OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!file.valid()) return false;
  // Data first on disk, then the name: a crash before the rename leaves the old file in place.
  const bool written = WriteAll(file.get(), data) && FsyncRetrying(file.get());
  const bool closed = file.Close();
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return SyncFolder(ParentFolder(path));
}

bool DesktopFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  // Best effort: the renamed file is already safe under its new name in memory.
  SyncFolder(ParentFolder(to));
  return true;
}

bool DesktopFileSystem::Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

bool DesktopFileSystem::MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  // Each prefix ending before a '/' is a parent to create first; repeated slashes are skipped.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (path[slash - 1] == '/') continue;
    const std::string parent = path.substr(0, slash);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return IsFolder(path);
}

}  // namespace platform
