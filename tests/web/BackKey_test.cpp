// The browser's back key as the game reads it, frame by frame: Escape held and tapped, and the
// back navigation, which has no release of its own.
#include "platform/backends/web/BackKey.h"

#include <gtest/gtest.h>

#include <vector>

using platform::web::BackKey;

namespace {

std::vector<bool> Frames(BackKey& key, int count) {
  std::vector<bool> held;
  for (int i = 0; i < count; ++i) held.push_back(key.TakeFrame());
  return held;
}

}  // namespace

TEST(BackKey, EscapeIsHeldWhileDownAndATapBetweenTwoFramesStillShowsForOneFrame) {
  BackKey key;
  EXPECT_EQ(Frames(key, 2), (std::vector<bool>{false, false}));
  key.EscapeDown();
  EXPECT_EQ(Frames(key, 3), (std::vector<bool>{true, true, true}));
  key.EscapeUp();
  EXPECT_EQ(Frames(key, 2), (std::vector<bool>{false, false}));
  // Down and up again before the game's next frame: a press all the same, and only one.
  key.EscapeDown();
  key.EscapeUp();
  EXPECT_EQ(Frames(key, 3), (std::vector<bool>{true, false, false}));
}

TEST(BackKey, EachBackNavigationIsAPressOfOneFrameWithAReleaseBetweenPresses) {
  BackKey key;
  key.Navigations(1);
  EXPECT_EQ(Frames(key, 3), (std::vector<bool>{true, false, false}));
  // Two presses before a frame (a quick double back) are two presses, not one long hold.
  key.Navigations(2);
  EXPECT_EQ(Frames(key, 5), (std::vector<bool>{true, false, true, false, false}));
  key.Navigations(0);
  key.Navigations(-3);  // nonsense counts change nothing
  EXPECT_EQ(Frames(key, 2), (std::vector<bool>{false, false}));
}

TEST(BackKey, LosingFocusReleasesAHeldEscapeButKeepsBackNavigationsThatHappened) {
  BackKey key;
  key.EscapeDown();
  EXPECT_TRUE(key.TakeFrame());
  key.LetGo();  // the release will never arrive
  EXPECT_EQ(Frames(key, 2), (std::vector<bool>{false, false}));
  key.Navigations(1);
  key.EscapeDown();
  key.LetGo();
  EXPECT_EQ(Frames(key, 2), (std::vector<bool>{true, false}));
}
