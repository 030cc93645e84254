#pragma once
// Frame pacing from the game's own settings (Time's vSyncCount and targetFrameRate), kept free of
// SDL so the rules can be tested with a made-up clock.
//
// vSyncCount > 0: the swap waits that many vertical blanks and the target frame rate is ignored,
// as on the phones the game was made for. Where the driver can't wait for the display (the
// offscreen driver, some compositors) the pacer sleeps to the same rate instead.
// vSyncCount == 0: the swap never waits; a target frame rate above 0 caps the rate by sleeping;
// -1 means the platform's default, which here is the display's refresh rate, so an idle menu
// doesn't spin a desktop core at thousands of frames per second.
namespace platform::sdl {

struct PacingPlan {
  int swapInterval = 1;       // what to ask of SDL_GL_SetSwapInterval
  double frameSeconds = 0;    // shortest frame the pacer lets through; 0: no sleeping
};

// `swapHonoured`: whether the driver accepted the swap interval it was asked for.
PacingPlan PlanPacing(int vSyncCount, int targetFrameRate, bool swapHonoured, double refreshHz);

class FramePacer {
 public:
  // Seconds to sleep, at time `now` (seconds), before the next frame may start, given the plan's
  // shortest frame. Frames are scheduled on a fixed grid so that small sleep errors don't add up;
  // after a stall longer than a frame the grid restarts at `now` instead of rushing to catch up.
  double WaitBeforeNextFrame(double now, double frameSeconds);

 private:
  double nextDue_ = -1;
};

}  // namespace platform::sdl
