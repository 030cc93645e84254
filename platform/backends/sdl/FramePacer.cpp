/*
 * Turns the frame settings into a swap interval and a shortest frame time, then works out the
 * sleep that keeps frames to it; the caller does the sleeping.
 */
#include "platform/backends/sdl/FramePacer.h"

#include <algorithm>

namespace platform::sdl {

namespace {
constexpr double kDefaultRefreshHz = 60;
}

PacingPlan PlanPacing(int vSyncCount, int targetFrameRate, bool swapHonoured, double refreshHz) {
  const double refresh = refreshHz > 0 ? refreshHz : kDefaultRefreshHz;
  PacingPlan plan;
  if (vSyncCount > 0) {
    plan.swapInterval = vSyncCount;
    plan.frameSeconds = swapHonoured ? 0 : vSyncCount / refresh;
    return plan;
  }
  plan.swapInterval = 0;
  if (targetFrameRate > 0)
    plan.frameSeconds = 1.0 / targetFrameRate;
  else
    plan.frameSeconds = 1.0 / refresh;
  return plan;
}

double FramePacer::WaitBeforeNextFrame(double now, double frameSeconds) {
  if (frameSeconds <= 0) {
    nextDue_ = -1;
    return 0;
  }
  if (nextDue_ < 0 || now > nextDue_ + frameSeconds || now < nextDue_ - 2 * frameSeconds) {
    // First frame, a stall, or a change to a faster rate: start a new grid here.
    nextDue_ = now + frameSeconds;
    return 0;
  }
  const double wait = std::max(0.0, nextDue_ - now);
  // Steps from the due time, not from `now`: with 0.02 s frames due at 1.00, a call at 1.01 waits
  // 0 and the next is still due at 1.02.
  nextDue_ += frameSeconds;
  return wait;
}

}  // namespace platform::sdl
