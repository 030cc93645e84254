/*
 * Untaken lines are tracked as a count from the back of the deque, so TakeNew copies just that
 * tail.
 */
#include "platform/services/Log.h"

namespace platform {

void DevLog::Write(const std::string& line) {
  lines_.push_back(line);
  ++untaken_;
  if (lines_.size() > kKeptLines) {
    lines_.pop_front();
    // With 1000 lines kept and none taken, one more makes untaken_ 1001, so the popped line counts
    // as dropped.
    if (untaken_ > lines_.size()) {
      --untaken_;
      ++dropped_;
    }
  }
  if (sink_) sink_(line);
}

std::vector<std::string> DevLog::TakeNew() {
  std::vector<std::string> fresh;
  fresh.reserve(untaken_ + (dropped_ > 0 ? 1 : 0));
  if (dropped_ > 0) fresh.push_back("(" + std::to_string(dropped_) + " earlier lines were not kept)");
  fresh.insert(fresh.end(), lines_.end() - static_cast<std::ptrdiff_t>(untaken_), lines_.end());
  untaken_ = 0;
  dropped_ = 0;
  return fresh;
}

}  // namespace platform
