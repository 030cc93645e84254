#pragma once
// The development log: plain lines, kept for the automation protocol and echoed to a sink
// (standard error on desktop). Only a recent window is kept (kKeptLines), so a long session
// holds no more than that however much it logs; the sink sees every line.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class DevLog {
 public:
  static constexpr std::size_t kKeptLines = 1000;

  void Write(const std::string& line);
  // Lines written since the last call (at most the kept window; lines that fell out of it
  // before being taken are counted in a first line of their own).
  std::vector<std::string> TakeNew();
  // The kept window, oldest first.
  const std::deque<std::string>& All() const { return lines_; }
  void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::deque<std::string> lines_;
  std::size_t untaken_ = 0;  // lines at the end of the window not yet taken
  std::size_t dropped_ = 0;  // lines that left the window before they were taken
  std::function<void(const std::string&)> sink_;
};

// Game-facing: writes one line to the current engine's log.
class Debug {
 public:
  static void Log(const std::string& line);
};

}  // namespace platform
