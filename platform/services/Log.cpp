#include "platform/services/Log.h"

namespace platform {

void DevLog::Write(const std::string& line) {
  lines_.push_back(line);
  if (sink_) sink_(line);
}

std::vector<std::string> DevLog::TakeNew() {
  std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return fresh;
}

}  // namespace platform
