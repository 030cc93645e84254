// Frame pacing from the game's vSyncCount and targetFrameRate, on a made-up clock.
#include <gtest/gtest.h>

#include "platform/backends/sdl/FramePacer.h"

using platform::sdl::FramePacer;
using platform::sdl::PacingPlan;
using platform::sdl::PlanPacing;

struct PlanCase {
  const char* name;
  int vSyncCount;
  int targetFrameRate;
  bool swapHonoured;
  double refreshHz;
  int swapInterval;
  double frameSeconds;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PacingPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PacingPlans, FollowTheGamesSettings) {
  const PlanCase& c = GetParam();
  const PacingPlan plan = PlanPacing(c.vSyncCount, c.targetFrameRate, c.swapHonoured, c.refreshHz);
  EXPECT_EQ(plan.swapInterval, c.swapInterval);
  EXPECT_NEAR(plan.frameSeconds, c.frameSeconds, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    FramePacer, PacingPlans,
    ::testing::Values(
        // The game's own choice: no sync, 120 frames a second.
        PlanCase{"NoSyncTarget120", 0, 120, true, 60, 0, 1.0 / 120},
        // A sync count wins over the target, as on the phones; a swap that waits paces itself.
        PlanCase{"SyncIgnoresTarget", 1, 120, true, 60, 1, 0},
        PlanCase{"SyncEveryOtherBlank", 2, -1, true, 60, 2, 0},
        // A driver that can't wait for the display gets the same rate by sleeping.
        PlanCase{"SyncWithoutDisplayWait", 1, -1, false, 60, 1, 1.0 / 60},
        PlanCase{"SyncTwoWithoutDisplayWait", 2, -1, false, 144, 2, 2.0 / 144},
        // The platform default without sync: the display's rate, or 60 when it won't say.
        PlanCase{"DefaultTarget", 0, -1, true, 75, 0, 1.0 / 75},
        PlanCase{"DefaultTargetUnknownDisplay", 0, -1, true, 0, 0, 1.0 / 60},
        PlanCase{"ZeroTargetIsDefault", 0, 0, true, 90, 0, 1.0 / 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FramePacer, SleepsTheRestOfEachFrameOnAFixedGrid) {
  FramePacer pacer;
  const double frame = 0.01;
  EXPECT_EQ(pacer.WaitBeforeNextFrame(1.000, frame), 0);  // the first frame starts at once
  // The work took 3 ms: wait out the other 7. The next frame then starts on the grid at 1.010.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(1.003, frame), 0.007, 1e-9);
  // A sleep that overslept by 1 ms and 2 ms of work: the grid, not the late start, decides.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(1.013, frame), 0.007, 1e-9);
  // A frame that ran a little long (under one frame late) starts the next one at once...
  EXPECT_EQ(pacer.WaitBeforeNextFrame(1.035, frame), 0);
  // ...and the grid carries on where it was: the frame after is due at 1.040.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(1.036, frame), 0.004, 1e-9);
}

TEST(FramePacer, AStallRestartsTheGridInsteadOfRushing) {
  FramePacer pacer;
  const double frame = 1.0 / 120;
  pacer.WaitBeforeNextFrame(0, frame);
  EXPECT_EQ(pacer.WaitBeforeNextFrame(0.5, frame), 0);  // half a second lost
  // No burst of catch-up frames: the next frame waits a whole frame again.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(0.5001, frame), frame - 0.0001, 1e-9);
}

TEST(FramePacer, NoLimitMeansNoSleep) {
  FramePacer pacer;
  for (double t = 0; t < 0.01; t += 0.001) EXPECT_EQ(pacer.WaitBeforeNextFrame(t, 0), 0);
}
