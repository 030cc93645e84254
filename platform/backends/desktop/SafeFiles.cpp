#include "platform/backends/desktop/SafeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace platform::desktop {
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

bool WriteAll(int fd, std::string_view data) {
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

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

int ErrorNumberNamed(std::string_view name) {
  static const std::pair<const char*, int> kNames[] = {
      {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EPERM", EPERM},
      {"EROFS", EROFS},   {"EDQUOT", EDQUOT}, {"ENOTDIR", ENOTDIR}, {"EISDIR", EISDIR},
  };
  for (const auto& [text, number] : kNames)
    if (name == text) return number;
  return 0;
}

// DIMROLL_FILE_FAULTS, read once.
void ReadFaultSetting(FileFaults& faults) {
  const char* setting = std::getenv("DIMROLL_FILE_FAULTS");
  if (!setting) return;
  std::string_view rest = setting;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    const int number = ErrorNumberNamed(item.substr(colon + 1));
    if (item.substr(0, colon) == "read") faults.readError = number;
    if (item.substr(0, colon) == "write") faults.writeError = number;
  }
}

std::string TemporaryTemplate(const std::string& path) { return path + ".tmp-XXXXXX"; }

}  // namespace

FileFaults& FileFaults::Current() {
  static FileFaults faults;
  static std::once_flag read;
  std::call_once(read, [] { ReadFaultSetting(faults); });
  return faults;
}

std::string DescribeError(int error, bool writing) {
  switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return writing ? "no permission to write there" : "no permission to read it";
    case ENOTDIR: return "a file stands where a folder should be";
    case EISDIR: return "a folder stands where the file should be";
    case ENOENT: return "its folder is missing";
    case EIO: return "the disk reported an input/output error";
    case ELOOP: return "a loop of links";
    case ENAMETOOLONG: return "the name is too long";
    case EMFILE:
    case ENFILE: return "too many files are open";
    default: return std::strerror(error);
  }
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsLeftoverTemporaryName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  constexpr std::size_t kSuffix = 6;  // mkostemp's XXXXXX
  if (name.size() <= kMark.size() + kSuffix) return false;
  if (name.substr(name.size() - kSuffix - kMark.size(), kMark.size()) != kMark) return false;
  for (const char c : name.substr(name.size() - kSuffix))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  FileRead read;
  if (const int fault = FileFaults::Current().readError) {
    read.result = FileRead::Result::Failed;
    read.error = DescribeError(fault, false);
    return read;
  }
  // Not blocking: a FIFO opened for reading would wait for a writer for ever.
  FileDescriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.valid()) {
    if (errno == ENOENT) return read;  // Missing
    read.result = FileRead::Result::Failed;
    read.error = DescribeError(errno, false);
    return read;
  }
  struct stat info{};
  if (::fstat(file.get(), &info) != 0) {
    read.result = FileRead::Result::Failed;
    read.error = DescribeError(errno, false);
    return read;
  }
  if (!S_ISREG(info.st_mode)) {
    read.result = FileRead::Result::NotAFile;
    read.error = KindOf(info.st_mode);
    return read;
  }
  const auto tooLarge = [&](unsigned long long size) {
    read.result = FileRead::Result::TooLarge;
    read.bytes.clear();
    read.error = size > 0 ? std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may hold"
                          : "more than the " + std::to_string(maxBytes) + " bytes it may hold";
    return read;
  };
  if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) > maxBytes)
    return tooLarge(static_cast<unsigned long long>(info.st_size));
  try {
    // Files of the kernel's own (/proc) say they are empty and still have bytes: read on, but
    // never past the limit.
    read.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        read.result = FileRead::Result::Failed;
        read.error = DescribeError(errno, false);
        read.bytes.clear();
        return read;
      }
      if (got == 0) break;
      if (read.bytes.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge(0);
      read.bytes.append(buffer, static_cast<std::size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    return tooLarge(0);
  } catch (const std::length_error&) {
    return tooLarge(0);
  }
  read.result = FileRead::Result::Read;
  return read;
}

FileResult ReplaceFile(const std::string& path, std::string_view data) {
  if (const int fault = FileFaults::Current().writeError) return FileResult::Failed(DescribeError(fault, true));
  std::string temporary = TemporaryTemplate(path);
  // mkostemp creates the file with O_CREAT | O_EXCL under a name of its own: nothing that was
  // there before (a file, a folder, a link pointing anywhere) is opened or followed.
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) return FileResult::Failed(DescribeError(errno, true));
  // Data first on disk, then the name: a crash before the rename leaves the old file in place.
  int error = 0;
  if (!WriteAll(file.get(), data) || !FsyncRetrying(file.get())) error = errno;
  if (!file.Close() && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return FileResult::Failed(DescribeError(error, true));
  }
  if (!SyncFolder(ParentFolder(path))) return FileResult::Failed(DescribeError(errno, true));
  return FileResult::Done();
}

FileResult RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return FileResult::Failed(DescribeError(errno, true));
  // Best effort: the renamed file is already safe under its new name in memory.
  SyncFolder(ParentFolder(to));
  return FileResult::Done();
}

FileResult MakeFolders(const std::string& path) {
  if (path.empty()) return FileResult::Failed("no folder was named");
  // Each prefix ending before a '/' is a parent to create first; repeated slashes are skipped.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (path[slash - 1] == '/') continue;
    const std::string parent = path.substr(0, slash);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return FileResult::Failed(DescribeError(errno, true));
  }
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return FileResult::Failed(DescribeError(errno, true));
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return FileResult::Failed(DescribeError(errno, true));
  if (!S_ISDIR(info.st_mode)) return FileResult::Failed("a file stands where the folder should be");
  return FileResult::Done();
}

}  // namespace platform::desktop
