/*
 * Feeds commands from a file descriptor to an istream. Open and StandardInput make the object, and
 * underflow refills the buffer whenever the stream has used it up. Reading stops at the end of the
 * input, at a read error or at a stop signal.
 */
#include "platform/backends/desktop/CommandInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backends/desktop/SafeFiles.h"
#include "platform/backends/desktop/StopSignals.h"

namespace platform::desktop {

CommandInput::CommandInput(int fd, bool owned) : stream_(&buffer_) {
  buffer_.fd = fd;
  buffer_.owned = owned;
}

CommandInput::~CommandInput() {
  // Only a descriptor that Open made is closed; standard input stays open.
  if (buffer_.owned && buffer_.fd >= 0) ::close(buffer_.fd);
}

std::unique_ptr<CommandInput> CommandInput::Open(const std::string& path, std::string& error) {
  int fd;
  do {
    // An interrupted open is tried again unless the interruption came with a stop signal, which
    // must not be waited out.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR && StopSignal() == 0);
  if (fd < 0) {
    error = "can't read " + path + " (" + DescribeError(errno, false) + ")";
    return nullptr;
  }
  struct stat info{};
  // Opening a folder read-only succeeds on POSIX, so it has to be caught here.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = "can't read " + path + " (a folder, not a file)";
    return nullptr;
  }
  return std::unique_ptr<CommandInput>(new CommandInput(fd, true));
}

std::unique_ptr<CommandInput> CommandInput::StandardInput() {
  return std::unique_ptr<CommandInput>(new CommandInput(STDIN_FILENO, false));
}

CommandInput::Buffer::int_type CommandInput::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    if (got > 0) {
      setg(bytes, bytes, bytes + got);
      return traits_type::to_int_type(*gptr());
    }
    if (got == 0) return traits_type::eof();
    if (errno == EINTR && StopSignal() == 0) continue;
    // A stop signal leaves `error` empty, so the commands then end as they do at the end of the
    // input.
    if (errno != EINTR) error = DescribeError(errno, false);
    return traits_type::eof();
  }
}

}  // namespace platform::desktop
