// Fingers and the mouse as the game's touches: one touch per finger per frame, nothing lost
// when a whole stroke happens between two frames.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/gles/TouchTracker.h"

using platform::Touch;
using platform::TouchPhase;
using platform::gles::TouchTracker;

namespace {

std::vector<Touch> Frame(TouchTracker& tracker) {
  std::vector<Touch> touches;
  tracker.Emit(touches);
  return touches;
}

std::vector<TouchPhase> Phases(const std::vector<Touch>& touches) {
  std::vector<TouchPhase> phases;
  for (const Touch& t : touches) phases.push_back(t.phase);
  return phases;
}

}  // namespace

TEST(TouchTracker, DragAcrossFramesIsBeganMovedStationaryEnded) {
  TouchTracker tracker;
  tracker.Press(7, {100, 200});
  auto f1 = Frame(tracker);
  ASSERT_EQ(f1.size(), 1u);
  EXPECT_EQ(f1[0].phase, TouchPhase::Began);
  EXPECT_EQ(f1[0].position, glm::vec2(100, 200));
  EXPECT_EQ(f1[0].fingerId, 0);

  tracker.Move(7, {130, 200});
  tracker.Move(7, {160, 210});  // moves within a frame merge into the latest
  auto f2 = Frame(tracker);
  ASSERT_EQ(f2.size(), 1u);
  EXPECT_EQ(f2[0].phase, TouchPhase::Moved);
  EXPECT_EQ(f2[0].position, glm::vec2(160, 210));

  auto f3 = Frame(tracker);
  ASSERT_EQ(f3.size(), 1u);
  EXPECT_EQ(f3[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(f3[0].position, glm::vec2(160, 210));

  tracker.Release(7, {160, 210});
  auto f4 = Frame(tracker);
  ASSERT_EQ(f4.size(), 1u);
  EXPECT_EQ(f4[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame(tracker).empty());
  EXPECT_TRUE(tracker.empty());
}

TEST(TouchTracker, StrokeWithinOneFrameStillShowsItsMove) {
  // Swipes are read from Moved touches: a flick between two frames must still produce one.
  TouchTracker tracker;
  tracker.Press(1, {10, 10});
  tracker.Move(1, {40, 10});
  tracker.Release(1, {90, 10});
  const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  std::vector<Touch> seen;
  for (int frame = 0; frame < 4; ++frame) {
    auto touches = Frame(tracker);
    ASSERT_LE(touches.size(), 1u) << "frame " << frame;
    seen.insert(seen.end(), touches.begin(), touches.end());
  }
  EXPECT_EQ(Phases(seen), expected);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].position, glm::vec2(10, 10));
  EXPECT_EQ(seen[1].position, glm::vec2(90, 10));  // the release point, as the last move
  EXPECT_EQ(seen[2].position, glm::vec2(90, 10));
}

TEST(TouchTracker, TapWithinOneFrameIsBeganThenEnded) {
  TouchTracker tracker;
  tracker.Press(1, {5, 6});
  tracker.Release(1, {5, 6});
  EXPECT_EQ(Phases(Frame(tracker)), std::vector<TouchPhase>{TouchPhase::Began});
  EXPECT_EQ(Phases(Frame(tracker)), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_TRUE(tracker.empty());
}

TEST(TouchTracker, QuickSecondTapOfTheSameFingerWaitsForTheFirst) {
  // A double tap faster than a frame: both taps reach the game, one after the other, and never
  // two touches of one finger in the same frame.
  TouchTracker tracker;
  tracker.Press(3, {1, 1});
  tracker.Release(3, {1, 1});
  tracker.Press(3, {50, 50});
  tracker.Release(3, {50, 50});
  std::vector<Touch> seen;
  for (int frame = 0; frame < 6; ++frame) {
    auto touches = Frame(tracker);
    ASSERT_LE(touches.size(), 1u) << "frame " << frame;
    seen.insert(seen.end(), touches.begin(), touches.end());
  }
  const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                            TouchPhase::Ended};
  EXPECT_EQ(Phases(seen), expected);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].position, glm::vec2(50, 50));
  EXPECT_EQ(seen[2].fingerId, 0);
}

TEST(TouchTracker, FingersGetTheLowestFreeIdsInPressOrder) {
  TouchTracker tracker;
  tracker.Press(1000, {1, 1});
  tracker.Press(-5, {2, 2});
  auto f1 = Frame(tracker);
  ASSERT_EQ(f1.size(), 2u);
  EXPECT_EQ(f1[0].fingerId, 0);
  EXPECT_EQ(f1[1].fingerId, 1);

  tracker.Release(1000, {1, 1});
  Frame(tracker);  // the first finger ends
  tracker.Press(42, {3, 3});
  auto f3 = Frame(tracker);
  ASSERT_EQ(f3.size(), 2u);
  EXPECT_EQ(f3[0].fingerId, 1);
  EXPECT_EQ(f3[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(f3[1].fingerId, 0);  // freed by the finger that lifted
  EXPECT_EQ(f3[1].phase, TouchPhase::Began);
}

TEST(TouchTracker, CancelEndsEveryFingerTheGameHasSeen) {
  TouchTracker tracker;
  tracker.Press(1, {1, 1});
  Frame(tracker);
  tracker.Press(2, {2, 2});  // never seen by the game: dropped without a trace
  tracker.CancelAll();
  auto touches = Frame(tracker);
  EXPECT_EQ(Phases(touches), std::vector<TouchPhase>{TouchPhase::Canceled});
  EXPECT_TRUE(tracker.empty());
  // Events for a finger that was cancelled don't bring it back.
  tracker.Move(1, {9, 9});
  tracker.Release(1, {9, 9});
  EXPECT_TRUE(Frame(tracker).empty());
}

TEST(TouchTracker, PressWithoutReleaseIsTakenAsMove) {
  TouchTracker tracker;
  tracker.Press(1, {1, 1});
  Frame(tracker);
  tracker.Press(1, {20, 1});  // the release was lost somewhere
  auto touches = Frame(tracker);
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(touches[0].position, glm::vec2(20, 1));
}
