#pragma once
// Where the protocol's commands come from on the desktop: standard input or a --script file (a
// regular file, a FIFO, a terminal; a folder is refused). Read through a stream buffer of its
// own that never throws: a read error ends the commands and says why, as the end of the input
// ends them, and so does a stop signal (StopSignals), so that the game saves and quits.
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace platform::desktop {

class CommandInput {
 public:
  // Null with `error` set when `path` cannot be opened for commands.
  static std::unique_ptr<CommandInput> Open(const std::string& path, std::string& error);
  static std::unique_ptr<CommandInput> StandardInput();
  ~CommandInput();
  CommandInput(const CommandInput&) = delete;
  CommandInput& operator=(const CommandInput&) = delete;

  std::istream& stream() { return stream_; }
  // Why the commands ended before the end of the input ("" when they did not).
  const std::string& error() const { return buffer_.error; }

 private:
  struct Buffer final : std::streambuf {
    int fd = -1;
    bool owned = false;
    std::string error;
    char bytes[64 * 1024];
    int_type underflow() override;
  };
  CommandInput(int fd, bool owned);

  Buffer buffer_;
  std::istream stream_;
};

}  // namespace platform::desktop
