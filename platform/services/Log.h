#pragma once
// The development log: plain lines, kept for the automation protocol and echoed to a sink
// (standard error on desktop).
#include <functional>
#include <string>
#include <vector>

namespace platform {

class DevLog {
 public:
  void Write(const std::string& line);
  // Lines written since the last call.
  std::vector<std::string> TakeNew();
  const std::vector<std::string>& All() const { return lines_; }
  void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
  std::function<void(const std::string&)> sink_;
};

// Game-facing: writes one line to the current engine's log.
class Debug {
 public:
  static void Log(const std::string& line);
};

}  // namespace platform
