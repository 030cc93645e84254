// Solutions as automation-protocol commands for the headless game.
#include "tools/solver/ReplayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct StrokeCase {
  Action action;
  int activeAxis;
  int dx, dy;
};

class ReplayStrokes : public testing::TestWithParam<StrokeCase> {};

TEST_P(ReplayStrokes, MatchTheSwipeMapOfTheCameraPair) {
  const StrokeCase& c = GetParam();
  const StrokeDirection s = StrokeFor(c.action, c.activeAxis);
  EXPECT_EQ(s.dx, c.dx);
  EXPECT_EQ(s.dy, c.dy);
}

// With the x pair a stroke up rolls forward and a stroke right rolls right; with the z pair up
// rolls right, down left, right back and left forward.
INSTANTIATE_TEST_SUITE_P(
    BothPairs, ReplayStrokes,
    testing::Values(StrokeCase{Action::Right, 0, 1, 0}, StrokeCase{Action::Left, 0, -1, 0},
                    StrokeCase{Action::Forward, 0, 0, 1}, StrokeCase{Action::Back, 0, 0, -1},
                    StrokeCase{Action::Right, 1, 0, 1}, StrokeCase{Action::Left, 1, 0, -1},
                    StrokeCase{Action::Forward, 1, -1, 0}, StrokeCase{Action::Back, 1, 1, 0}));

// The commands of one action: from its '#' line up to the next '#' line.
Lines ActionCommands(const Lines& script, int number) {
  const std::string mark = "# " + std::to_string(number) + " ";
  auto at =
      std::find_if(script.begin(), script.end(), [&](const std::string& l) { return l.rfind(mark, 0) == 0; });
  if (at == script.end()) return {};
  auto end = std::find_if(at + 1, script.end(), [](const std::string& l) { return l.rfind("#", 0) == 0; });
  return Lines(at + 1, end);
}

TEST(ReplayScriptCommands, AStrokeIsOneTouchDragLiftedBeforeTheRollEnds) {
  const Lines script = ReplayScript({Action::Right}, 3);
  EXPECT_EQ(ActionCommands(script, 1), (Lines{"touch began 540 1170", "step", "touch moved 640 1170",
                                              "step 2", "touch ended 640 1170", "wait 0.7"}));
}

TEST(ReplayScriptCommands, ButtonsAreClickedAndWaitedFor) {
  const Lines script = ReplayScript({Action::View, Action::Axis, Action::Rotator, Action::Forklift}, 25);
  EXPECT_EQ(ActionCommands(script, 1), (Lines{"click button2", "wait 1.2"}));
  EXPECT_EQ(ActionCommands(script, 2), (Lines{"click button1", "wait 1.2"}));
  EXPECT_EQ(ActionCommands(script, 3), (Lines{"click button3", "wait 0.3"}));
  EXPECT_EQ(ActionCommands(script, 4), (Lines{"click button4", "wait 0.9"}));
}

TEST(ReplayScriptCommands, StrokesFollowTheAxisChanges) {
  // Forward is a stroke up with the x pair, a stroke left once the axis has changed, and up
  // again after the second change.
  const Lines script =
      ReplayScript({Action::Forward, Action::Axis, Action::Forward, Action::Axis, Action::Forward}, 5);
  EXPECT_EQ(ActionCommands(script, 1)[2], "touch moved 540 1270");
  EXPECT_EQ(ActionCommands(script, 3)[2], "touch moved 440 1170");
  EXPECT_EQ(ActionCommands(script, 5)[2], "touch moved 540 1270");
}

TEST(ReplayScriptCommands, OpensWithAWaitAndEndsWithTheGameState) {
  const Lines script = ReplayScript({Action::Back, Action::Left}, 7);
  ASSERT_GE(script.size(), 4u);
  EXPECT_EQ(script[0].rfind("# level 7: 2 actions", 0), 0u) << script[0];
  EXPECT_EQ(script[1], "wait 3");
  EXPECT_EQ(script[script.size() - 2], "wait 1.5");
  EXPECT_EQ(script.back(), "state");
  EXPECT_EQ(ActionCommands(script, 2)[2], "touch moved 440 1170");
  const auto comments =
      std::count_if(script.begin(), script.end(), [](const std::string& l) { return l[0] == '#'; });
  EXPECT_EQ(comments, 4);  // the heading, one per action, and the closing one
}

}  // namespace
