// The solver on tiny levels whose answers are worked out by hand.
#include "Scripts/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/solver/LevelFiles.h"

namespace {

using Words = std::vector<std::string>;

PuzzleLevel Level(const std::string& text, int index = 0) {
  PuzzleLevel level;
  std::string error;
  EXPECT_TRUE(LoadPuzzleLevel(text, "fixture", index, level, error)) << error;
  return level;
}

Words NeedWords(const PuzzleLevel& level, const SolveResult& result) {
  Words words;
  for (Rule rule : Needs(level, result)) words.emplace_back(RuleWord(rule));
  return words;
}

struct KnownAnswer {
  const char* name;
  int index;         // level index: decides stocks and which buttons exist
  const char* text;  // the level file
  int moves;         // fewest actions, or -1 for no solution
  Words needs;
};

// Each answer is worked out by hand from the rules; the comments say how.
const KnownAnswer kKnownAnswers[] = {
    // Two rolls right along the floor.
    {"StraightLine", 0, "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n", 2, {}},
    // The finish stands beside the cube one higher: one climb.
    {"OneClimb", 0, "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 1 1 0\n", 1, {"climb"}},
    // The finish lies beside and one lower: one climb down.
    {"OneClimbDown", 0, "SpawnPoint 0 1 0\nFinish 1 0 0\n", 1, {"climbdown"}},
    // A gap in space; seen along z the far block stands beside the near one: view, two rolls,
    // view (the return lands on the only block of the far column).
    {"FlatViewCrossesGap", 0, "SpawnPoint 0 0 0\nBlock 1 0 2\nFinish 2 0 2\n", 4, {"view"}},
    // The same gap along x: the axis change, then the flat view.
    {"OtherAxisCrossesGap", 0, "SpawnPoint 0 0 0\nBlock 2 0 1\nFinish 2 0 2\n", 5, {"view", "axis"}},
    // Standing over the finish in a flat view does not finish: the view must come back to 3D,
    // so three actions and not two.
    {"FinishOnlyIn3D", 0, "SpawnPoint 0 0 0\nFinish 1 0 2\n", 3, {"view"}},
    // A two-high hollow wall in front of the only floor of column x = 2: seen flat it is empty,
    // seen solid it blocks the way. Right, view, right, right, view.
    {"HollowWallSeenThrough",
     0,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nHollow 2 1 1\nHollow 2 2 1\nBlock 2 0 3\nFinish 3 0 3\n",
     5,
     {"view", "hollow"}},
    // A block in front hides the cube from the X-Y view (it cannot move there) and a cap keeps it
    // from climbing that block: nothing reaches the far side.
    {"HiddenCubeIsFrozen",
     0,
     "SpawnPoint 0 0 1\nBlock 0 1 0\nBlock 0 3 0\nBlock 1 0 3\nFinish 2 0 3\n",
     -1,
     {}},
    // The same level without the hiding block: view, right, right, view.
    {"UnhiddenCubeCrosses", 0, "SpawnPoint 0 0 1\nBlock 0 3 0\nBlock 1 0 3\nFinish 2 0 3\n", 4, {"view"}},
    // Nothing bridges the gap, in space or seen flat.
    {"NoWay", 0, "SpawnPoint 0 0 0\nFinish 2 0 0\n", -1, {}},
    // A capped wall beside the cube; a rotator placed on (1, 0, 0) turns it aside: right,
    // rotator, right, right.
    {"RotatorTurnsWall",
     11,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nBlock 2 3 0\nFinish 3 0 0\n",
     4,
     {"rotation", "rotator"}},
    // The same level on index 10: no rotator button and no stock.
    {"NoRotatorButtonBefore11",
     10,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nBlock 2 3 0\nFinish 3 0 0\n",
     -1,
     {}},
    // Index 16 hands out no rotator: the one floating in the cube's way must be taken first.
    {"PickUpThenPlace",
     16,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nRotatorCollectible 1 1 0\nBlock 2 0 0\nBlock 2 1 0\nBlock 2 3 0\nFinish "
     "3 0 0\n",
     4,
     {"rotation", "rotator", "pickup"}},
    // The floating rotator hangs over no floor at depth 0: seen flat the cube passes its cell,
    // stretched, and takes nothing; the capped wall then stays.
    {"NoPickupInAFlatView",
     16,
     "SpawnPoint 0 0 0\nRotatorCollectible 1 1 0\nBlock 1 0 2\nBlock 2 0 2\nBlock 2 1 2\nBlock 2 3 2\nFinish "
     "3 0 2\n",
     -1,
     {}},
    // With a floor under it the cube rolls into it in space: right (taking it), forward,
    // forward, rotator (the wall turns to the back), right, right.
    {"PickupInSpace",
     16,
     "SpawnPoint 0 0 0\nRotatorCollectible 1 1 0\nBlock 1 0 0\nBlock 1 0 1\nBlock 1 0 2\nBlock 2 0 2\nBlock "
     "2 1 2\n"
     "Block 2 3 2\nFinish 3 0 2\n",
     6,
     {"rotation", "rotator", "pickup"}},
    // A rotator tile fires once per arrival: the wall in front needs two quarter turns, so the
    // cube steps off (left) and on (right) in between. Forward, forward, left, right, forward,
    // forward.
    {"RotatorTileFiresOncePerArrival",
     15,
     "SpawnPoint 2 0 0\nBlock 2 0 1\nRotator 2 0 2\nBlock 2 3 2\nBlock 2 0 3\nBlock 2 1 3\nBlock 1 1 "
     "2\nBlock 1 0 2\n"
     "Finish 2 0 4\n",
     6,
     {"rotation"}},
    // The finish tops a wall two high: lift the block under the cube, then climb (index 22: one
    // forklift and no rotator, which could turn the wall's foot into a step).
    {"ForkliftThenClimb",
     22,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nFinish 1 2 0\n",
     2,
     {"climb", "forklift"}},
    // The same level on index 16, the same stocks but no forklift button and no forklift.
    {"NoForkliftButtonBefore21", 16, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nFinish 1 2 0\n", -1, {}},
    // One forklift in hand (index 26) is not enough for a wall three high; two (index 25) are.
    {"OneForkliftTooFew",
     26,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nBlock 1 2 0\nFinish 1 3 0\n",
     -1,
     {}},
    {"TwoForklifts",
     25,
     "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nBlock 1 2 0\nFinish 1 3 0\n",
     3,
     {"climb", "forklift"}},
};

class SolverKnownAnswers : public testing::TestWithParam<KnownAnswer> {};

TEST_P(SolverKnownAnswers, FindsTheShortestSolutionAndWhatItNeeds) {
  const KnownAnswer& known = GetParam();
  const PuzzleLevel level = Level(known.text, known.index);
  const SolveResult result = Solve(level);
  ASSERT_EQ(result.solvable, known.moves >= 0);
  EXPECT_EQ(static_cast<int>(result.solution.size()), known.moves < 0 ? 0 : known.moves);
  EXPECT_EQ(NeedWords(level, result), known.needs);
  if (result.solvable) {
    // The solution, played again step by step, ends on the finish and on no earlier step.
    const std::vector<PuzzleState> states = Replay(level, result.solution);
    ASSERT_EQ(states.size(), result.solution.size());
    for (std::size_t i = 0; i + 1 < states.size(); ++i) EXPECT_FALSE(states[i].finished) << "step " << i;
    EXPECT_TRUE(states.back().finished);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SolverKnownAnswers, testing::ValuesIn(kKnownAnswers),
                         [](const testing::TestParamInfo<KnownAnswer>& info) {
                           return std::string(info.param.name);
                         });

TEST(SolverSolutions, SpellTheActionsAsTheirWords) {
  const SolveResult line = Solve(Level("SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n"));
  EXPECT_EQ(SolutionWords(line.solution), (Words{"right", "right"}));
  const SolveResult gap = Solve(Level("SpawnPoint 0 0 0\nBlock 2 0 1\nFinish 2 0 2\n"));
  EXPECT_EQ(SolutionWords(gap.solution), (Words{"axis", "view", "forward", "forward", "view"}));
}

TEST(SolverSolutions, TakenAwayKindsAreNeverUsed) {
  // Forward three, right three: seen flat the row at z = 3 is one stroke away from the start
  // row, which saves one action (view, right three times, view); without the view the cube
  // rolls all six.
  const PuzzleLevel level = Level(
      "SpawnPoint 0 0 0\nBlock 0 0 1\nBlock 0 0 2\nBlock 0 0 3\nBlock 1 0 3\nBlock 2 0 3\nFinish 3 0 3\n");
  const SolveResult free = Solve(level);
  const SolveResult noView = Solve(level, RuleBit(Rule::View));
  ASSERT_TRUE(free.solvable);
  ASSERT_TRUE(noView.solvable);
  EXPECT_EQ(free.solution.size(), 5u);
  EXPECT_NE(free.used & RuleBit(Rule::View), 0u);
  EXPECT_EQ(noView.solution.size(), 6u);
  EXPECT_EQ(noView.used & RuleBit(Rule::View), 0u);
  for (Action action : noView.solution) EXPECT_NE(action, Action::View);
}

TEST(SolverSolutions, ReplayStopsAtAnActionThatDoesNothing) {
  const PuzzleLevel level = Level("SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n");
  // Rolling left from the start has no floor; nothing after it is played.
  EXPECT_TRUE(Replay(level, {Action::Left, Action::Right, Action::Right}).empty());
  const std::vector<PuzzleState> states = Replay(level, {Action::Right, Action::Back});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].cell(), glm::ivec3(1, 1, 0));
}

// The cube's own axes along world x, y and z, two bits each, as the flat-view stretch reads them.
unsigned Axes(int alongX, int alongY, int alongZ) {
  return static_cast<unsigned>(alongX | (alongY << 2) | (alongZ << 4));
}

TEST(SolverCubeTurn, RollsSwapTheAxesAcrossTheTurnAndClimbsKeepThem) {
  const PuzzleLevel floor = Level("SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 0 1\nBlock 2 0 1\nFinish 9 0 9\n");
  const std::vector<PuzzleState> rolled = Replay(floor, {Action::Right, Action::Forward, Action::Right});
  ASSERT_EQ(rolled.size(), 3u);
  EXPECT_EQ(rolled[0].axes, Axes(1, 0, 2));  // a quarter turn about z: x and y trade places
  EXPECT_EQ(rolled[1].axes, Axes(1, 2, 0));  // then about x: y and z trade places
  EXPECT_EQ(rolled[2].axes, Axes(2, 1, 0));
  // A climb is a half turn: every axis stays on its line.
  const PuzzleLevel step = Level("SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nFinish 9 0 9\n");
  const std::vector<PuzzleState> climbed = Replay(step, {Action::Right});
  ASSERT_EQ(climbed.size(), 1u);
  EXPECT_EQ(climbed[0].cell(), glm::ivec3(1, 2, 0));
  EXPECT_EQ(climbed[0].axes, Axes(0, 1, 2));
}

// The end-to-end fixture: four rolls right bring the cube behind a hollow block, hidden in its
// hollow column when seen along z.
PuzzleLevel BehindAHollow() {
  PuzzleLevel level;
  std::string error;
  EXPECT_TRUE(LoadPuzzleLevelFile(DIMROLL_GAME_FIXTURES_DIR "/behind-hollow/00.level", 0, level, error))
      << error;
  return level;
}

TEST(SolverHollowFlag, IsSetByTheFlatViewAndClearedByTheReturnTo3D) {
  const PuzzleLevel level = BehindAHollow();
  const std::vector<PuzzleState> states =
      Replay(level, {Action::Right, Action::Right, Action::Right, Action::Right, Action::View, Action::View,
                     Action::Left, Action::View});
  ASSERT_EQ(states.size(), 8u);  // the last view switch is offered: the flag did not outlive the return
  std::vector<bool> flags;
  for (const PuzzleState& state : states) flags.push_back(state.standingInHollow);
  EXPECT_EQ(flags, (std::vector<bool>{false, false, false, false, true, false, false, false}));
  EXPECT_TRUE(states[4].frozen);  // hidden: the way back is open even in the hollow column
  EXPECT_EQ(states[5].cell(), glm::ivec3(4, 1, 2));
}

TEST(SolverHollowFlag, BelongsToTheStateAndRefusesTheViewSwitchIn3D) {
  // The flag is part of what the player can reach: the same cell with it set offers no way into
  // the flat view, so two states that differ only in it are two states.
  PuzzleWorld world(BehindAHollow());
  PuzzleState state = world.Start();
  std::array<PuzzleStep, kActionCount> steps;
  auto offersView = [&] {
    const int count = world.Successors(state, steps);
    return std::any_of(steps.begin(), steps.begin() + count,
                       [](const PuzzleStep& step) { return step.action == Action::View; });
  };
  EXPECT_TRUE(offersView());
  const PuzzleState::Key clear = state.MakeKey();
  state.standingInHollow = true;
  EXPECT_FALSE(offersView());
  EXPECT_FALSE(state.MakeKey() == clear);
}

TEST(SolverDeadEnds, AFloorOfRollsHasNone) {
  const DeadEndReport report =
      FindDeadEnds(Level("SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 0 1\nFinish 2 0 1\n"));
  EXPECT_GT(report.states, 4u);
  EXPECT_EQ(report.deadEnds, 0u);
  EXPECT_TRUE(report.toFirstDeadEnd.empty());
}

TEST(SolverDeadEnds, ARotatorSpentInVainLeavesTheLevelUnfinishable) {
  // One rotator in hand (index 12); placed under the start it turns nothing, and the wall can
  // no longer be turned.
  const DeadEndReport report = FindDeadEnds(
      Level("SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nBlock 2 3 0\nFinish 3 0 0\n", 12));
  EXPECT_GT(report.deadEnds, 0u);
  EXPECT_EQ(report.toFirstDeadEnd, std::vector<Action>{Action::Rotator});
}

TEST(SolverDeadEnds, ARoundTripFromAHollowColumnLosesNothing) {
  // Were the hollow flag kept on the way back to 3D, every state after the round trip would be
  // cut off from the flat view for good.
  const DeadEndReport report = FindDeadEnds(BehindAHollow());
  EXPECT_GT(report.states, 10u);
  EXPECT_EQ(report.deadEnds, 0u) << testing::PrintToString(SolutionWords(report.toFirstDeadEnd));
}

TEST(SolverDeadEnds, AHollowBlockInFrontDoesNotTrapTheCubeInTheFlatView) {
  // Entering the X-Y view with a hollow block in front freezes the cube in that hollow block's
  // line; the view switch still brings a frozen cube back, so nothing is lost.
  const DeadEndReport report =
      FindDeadEnds(Level("SpawnPoint 0 0 1\nHollow 0 1 0\nBlock 1 0 1\nFinish 2 0 1\n"));
  EXPECT_EQ(report.deadEnds, 0u);
}

}  // namespace
