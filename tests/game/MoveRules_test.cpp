/*
 * Checks the movement rules as plain functions on small levels made of unit cells. For decisions,
 * a block list becomes a model, scanning it around the cube yields flags, and those flags with a
 * swipe word yield a move, whose turn is then followed to the cell it ends in. Some tests set the
 * flags by hand to isolate a single rule. The rest cover the way from a flat view back to a depth,
 * the stretch along the view, and the edits that rotators and forklifts make to the model, after
 * which the flat projections must be refreshed before they are read.
 */
#include "Scripts/MoveRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using glm::vec3;
using Blocks = std::vector<vec3>;

// The block list goes in before Filling2D runs, because that call is handed only the hollow cells
// and has to find the blocks in the model itself. A hollow cell is not added to the blocks here,
// so a test that wants a real hollow piece lists it in both.
LevelModel Build(Blocks blocks, const Blocks& hollows = {}) {
  LevelModel model;
  model.cubesPositions3D = std::move(blocks);
  model.Filling2D(hollows);
  return model;
}

// Where the cube's centre ends when the move turns it about its anchor line.
vec3 EndOf(const Move& move, vec3 start) {
  // Turns the offset from the anchor, then adds the anchor back. The angle is in degrees and glm
  // wants radians and a unit axis. Rolling right from (0, 1, 0) about (0.5, 0.5, 0): the offset
  // (-0.5, 0.5, 0) turned by 90 degrees about -z becomes (0.5, 0.5, 0), so the cube ends at (1, 1,
  // 0).
  const glm::quat turn =
      glm::angleAxis(glm::radians(static_cast<float>(move.angle)), glm::normalize(move.axis));
  return move.anchor + turn * (start - move.anchor);
}

// Compares with a tolerance because a cell reached through a float quaternion is rarely exact.
// Values that are not turned are compared with plain equality elsewhere in these tests.
void ExpectNearVec(vec3 actual, vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// ---- Possible directions and frozen moves -------------------------------------------------

TEST(MoveRulesPossible, DirectionRuledOutOnlyWithoutFloorOrWallBeside) {
  MoveFlags flags;
  Possible p = PossibleDirections(flags);
  EXPECT_TRUE(p.right && p.left && p.front && p.back) << "reset flags rule nothing out";

  // With the four flags cleared and nothing occupied, neither a floor nor a wall can bring a
  // direction back.
  flags.possibleRight = flags.possibleLeft = flags.possibleForward = flags.possibleBack = false;
  p = PossibleDirections(flags);
  EXPECT_FALSE(p.right || p.left || p.front || p.back);

  // Right and front are rescued by a floor, left and back by a wall, so each reason is shown to be
  // enough by itself on both axes.
  flags.occupiedBelowRight = true;  // a floor
  flags.occupiedLeft = true;        // a wall
  flags.occupiedBelowFront = true;
  flags.occupiedBack = true;
  p = PossibleDirections(flags);
  EXPECT_TRUE(p.right && p.left && p.front && p.back);
}

TEST(MoveRulesPossible, EachDirectionReadsItsOwnFlags) {
  // Only one flag differs from the reset state, so a direction that read its neighbour's flag
  // would fail one of the two expectations.
  MoveFlags flags;
  flags.possibleLeft = false;
  const Possible p = PossibleDirections(flags);
  EXPECT_TRUE(p.right && p.front && p.back);
  EXPECT_FALSE(p.left);
}

struct FrozenCase {
  bool isMoving, occupiedAbove, ableToMove, ableToMoveZ, frozen;
};

// Any one of the four conditions is enough to freeze: moving, something on top, or either of the
// two able flags being false. The first row has none of them and is the single row left unfrozen;
// the last has all four at once.
TEST(MoveRulesFrozen, RollBlockOnTopOrHiddenCubeFreezeMoves) {
  const FrozenCase cases[] = {
      {false, false, true, true, false}, {true, false, true, true, true},   {false, true, true, true, true},
      {false, false, false, true, true}, {false, false, true, false, true}, {true, true, false, false, true},
  };
  for (const FrozenCase& c : cases) {
    // The inputs are printed as four digits in argument order, so a failure in the row for a cube
    // that is already moving reads 1011.
    EXPECT_EQ(MovesFrozen(c.isMoving, c.occupiedAbove, c.ableToMove, c.ableToMoveZ), c.frozen)
        << c.isMoving << c.occupiedAbove << c.ableToMove << c.ableToMoveZ;
  }
}

// ---- Decision from a scanned level --------------------------------------------------------

struct DecisionCase {
  // Printed through SCOPED_TRACE on a failure, since the generated test names carry just the case
  // number.
  const char* what;
  const char* swipe;
  MoveKind kind;
  vec3 end;  // the cube's cell after the move, when there is one
  Blocks blocks;
};

class DecisionTest : public testing::TestWithParam<DecisionCase> {};

// Runs the whole chain from blocks to move, so a wrong flag in the scan and a wrong row in the
// decision both show up here. View 0 and a false menu argument give the ordinary rules of the 3D
// game.
TEST_P(DecisionTest, FirstMatchingRowStartsItsMove) {
  const DecisionCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const vec3 cube(0, 1, 0);
  const LevelModel model = Build(c.blocks);
  const ScanResult scan = Scan(model, cube, 0, 0, false, false);
  const Move move = DecideMove(scan.flags, c.swipe, 0, false, cube);
  // Stops the case when the kind is wrong, so the end cell is not compared for a different sort of
  // move.
  ASSERT_EQ(move.kind, c.kind);
  // A refused move has no turn to follow; its rows leave the end cell empty and it is not
  // compared.
  if (move.kind != MoveKind::None) ExpectNearVec(EndOf(move, cube), c.end);
}

// The cube stands at (0, 1, 0).
// clang-format off
INSTANTIATE_TEST_SUITE_P(MoveRules, DecisionTest, testing::Values(
    DecisionCase{"roll along a floor", "right", MoveKind::Roll, {1, 1, 0},
                 {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
    DecisionCase{"roll left", "left", MoveKind::Roll, {-1, 1, 0}, {{-1, 0, 0}, {0, 0, 0}}},
    DecisionCase{"roll forward", "forward", MoveKind::Roll, {0, 1, 1}, {{0, 0, 0}, {0, 0, 1}}},
    DecisionCase{"roll back", "back", MoveKind::Roll, {0, 1, -1}, {{0, 0, 0}, {0, 0, -1}}},
    DecisionCase{"no floor beside", "right", MoveKind::None, {}, {{0, 0, 0}}},
    DecisionCase{"roll under a block one higher", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}},
    DecisionCase{"climb onto the block beside", "right", MoveKind::Climb, {1, 2, 0}, {{0, 0, 0}, {1, 1, 0}}},
    DecisionCase{"climb forward", "forward", MoveKind::Climb, {0, 2, 1}, {{0, 0, 0}, {0, 1, 1}}},
    DecisionCase{"climb refused: block behind", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}}},
    DecisionCase{"climb refused: block behind, one higher", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, 1, 0}, {-1, 2, 0}}},
    DecisionCase{"climb refused: block on the block beside", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, 1, 0}, {1, 2, 0}}},
    DecisionCase{"climb refused: block two above the one beside", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, 1, 0}, {1, 3, 0}}},
    DecisionCase{"climb refused: block two above the cube", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, 1, 0}, {0, 3, 0}}},
    DecisionCase{"climb back refused by the block in front", "back", MoveKind::None, {},
                 {{0, 0, 0}, {0, 1, -1}, {0, 1, 1}}},
    DecisionCase{"climb down over the edge", "right", MoveKind::ClimbDown, {1, 0, 0},
                 {{0, 0, 0}, {1, -1, 0}}},
    DecisionCase{"climb down back", "back", MoveKind::ClimbDown, {0, 0, -1}, {{0, 0, 0}, {0, -1, -1}}},
    DecisionCase{"climb down refused: block two away", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, -1, 0}, {2, 0, 0}}},
    DecisionCase{"climb down refused: block above the next cell", "right", MoveKind::None, {},
                 {{0, 0, 0}, {1, -1, 0}, {1, 2, 0}}},
    DecisionCase{"a block three lower is too deep", "right", MoveKind::None, {}, {{0, 0, 0}, {1, -2, 0}}},
    DecisionCase{"no word", "0", MoveKind::None, {}, {{0, 0, 0}, {1, 0, 0}}},
    DecisionCase{"unknown word", "Right", MoveKind::None, {}, {{0, 0, 0}, {1, 0, 0}}},
    DecisionCase{"empty word", "", MoveKind::None, {}, {{0, 0, 0}, {1, 0, 0}}}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return "Case" + std::to_string(info.index); });
// clang-format on

TEST(MoveRulesDecision, RollAndClimbTurnAboutTheCubesEdges) {
  // The anchors can be compared exactly because they are sums of whole numbers and halves, which
  // floats hold without rounding.
  const vec3 cube(0, 1, 0);
  const Move roll = DecideMove(Scan(Build({{0, 0, 0}, {1, 0, 0}}), cube, 0, 0, false, false).flags, "right",
                               0, false, cube);
  EXPECT_EQ(roll.kind, MoveKind::Roll);
  // The lower edge on the side of the move: half a cell towards +x and half a cell down from the
  // cube's centre.
  EXPECT_EQ(roll.anchor, vec3(0.5f, 0.5f, 0));
  EXPECT_EQ(roll.axis, vec3(0, 0, -1));
  EXPECT_EQ(roll.angle, 90);
  EXPECT_EQ(roll.direction, vec3(1, 0, 0));

  const Move climb = DecideMove(Scan(Build({{0, 0, 0}, {1, 1, 0}}), cube, 0, 0, false, false).flags, "right",
                                0, false, cube);
  EXPECT_EQ(climb.kind, MoveKind::Climb);
  // A climb turns about the upper edge instead. The offset (-0.5, -0.5, 0) becomes (0.5, 0.5, 0)
  // after a half turn, which puts the cube at (1, 2, 0), on top of the block beside it.
  EXPECT_EQ(climb.anchor, vec3(0.5f, 1.5f, 0));
  EXPECT_EQ(climb.angle, 180);

  const Move down = DecideMove(Scan(Build({{0, 0, 0}, {1, -1, 0}}), cube, 0, 0, false, false).flags, "right",
                               0, false, cube);
  EXPECT_EQ(down.kind, MoveKind::ClimbDown);
  // The same edge as a roll, but with a half turn: (-0.5, 0.5, 0) becomes (0.5, -0.5, 0), so the
  // cube ends at (1, 0, 0), one cell lower than a roll would leave it.
  EXPECT_EQ(down.anchor, vec3(0.5f, 0.5f, 0));
  EXPECT_EQ(down.angle, 180);
}

// This order of the cross product makes a positive angle tip the cube towards its direction: (0,
// 1, 0) x (1, 0, 0) = (0, 0, -1) for a move to the right. With the sign reversed, the same angle
// would turn the cube the opposite way about its anchor.
TEST(MoveRulesDecision, AxisIsUpCrossDirection) {
  MoveFlags floorEverywhere;
  floorEverywhere.occupiedBelowRight = floorEverywhere.occupiedBelowLeft = true;
  floorEverywhere.occupiedBelowFront = floorEverywhere.occupiedBelowBack = true;
  const struct {
    const char* word;
    vec3 direction, axis;
  } cases[] = {{"right", {1, 0, 0}, {0, 0, -1}},
               {"left", {-1, 0, 0}, {0, 0, 1}},
               {"forward", {0, 0, 1}, {1, 0, 0}},
               {"back", {0, 0, -1}, {-1, 0, 0}}};
  for (const auto& c : cases) {
    const Move move = DecideMove(floorEverywhere, c.word, 0, false, vec3(0, 1, 0));
    EXPECT_EQ(move.direction, c.direction) << c.word;
    EXPECT_EQ(move.axis, c.axis) << c.word;
  }
}

TEST(MoveRulesDecision, AnchorFollowsTheWorldPositionNotTheCell) {
  MoveFlags flags;
  flags.occupiedBelowRight = true;
  // The cube stands slightly off its cell, as a real transform may. Its anchor must keep that
  // offset, about (0.52, 0.51, -0.03), and not snap to (0.5, 0.5, 0). The expected value is
  // written as the same float sum so that exact equality holds.
  const Move move = DecideMove(flags, "right", 0, false, vec3(0.02f, 1.01f, -0.03f));
  EXPECT_EQ(move.anchor, vec3(0.02f, 1.01f, -0.03f) + vec3(0.5f, -0.5f, 0));
}

// The fourth argument marks the menu's cube. It lifts the need for a floor, as the same empty
// flags show by giving a roll with it and nothing without it, but blocked cells on the left still
// stop the move.
TEST(MoveRulesDecision, MenuCubeRollsWithoutAFloor) {
  const MoveFlags nothing;
  EXPECT_EQ(DecideMove(nothing, "left", 0, true, vec3(0, 1, 0)).kind, MoveKind::Roll);
  EXPECT_EQ(DecideMove(nothing, "left", 0, false, vec3(0, 1, 0)).kind, MoveKind::None);
  MoveFlags wall;
  wall.occupiedLeft = wall.occupied2Left = true;
  EXPECT_EQ(DecideMove(wall, "left", 0, true, vec3(0, 1, 0)).kind, MoveKind::None) << "nor through a wall";
}

TEST(MoveRulesDecision, FloorTwoLowerAloneGivesAClimbDownNotARoll) {
  MoveFlags flags;
  flags.occupied2BelowFront = true;
  EXPECT_EQ(DecideMove(flags, "forward", 0, false, vec3(0)).kind, MoveKind::ClimbDown);
  // Only this flag is added to the previous state, so it alone turns the climb down into a
  // refusal.
  flags.occupied2Front = true;
  EXPECT_EQ(DecideMove(flags, "forward", 0, false, vec3(0)).kind, MoveKind::None);
}

struct ViewCase {
  const char* word;
  int view;
  bool moves;
};

// View 0 allows the four directions, view 1 only right and left, view 2 only forward and back. The
// values tried outside that range, 3 and -1, allow no move instead of falling back to the 3D
// rules.
TEST(MoveRulesDecision, FlatViewsAllowOnlyTheirOwnDirections) {
  // A floor on each side means that only the view can be the reason for a refusal.
  MoveFlags floorEverywhere;
  floorEverywhere.occupiedBelowRight = floorEverywhere.occupiedBelowLeft = true;
  floorEverywhere.occupiedBelowFront = floorEverywhere.occupiedBelowBack = true;
  const ViewCase cases[] = {
      {"right", 0, true},  {"left", 0, true},     {"forward", 0, true},  {"back", 0, true},
      {"right", 1, true},  {"left", 1, true},     {"forward", 1, false}, {"back", 1, false},
      {"right", 2, false}, {"left", 2, false},    {"forward", 2, true},  {"back", 2, true},
      {"right", 3, false}, {"forward", 3, false}, {"left", -1, false},
  };
  for (const ViewCase& c : cases) {
    const bool moved = DecideMove(floorEverywhere, c.word, c.view, false, vec3(0)).kind != MoveKind::None;
    EXPECT_EQ(moved, c.moves) << c.word << " in view " << c.view;
  }
}

TEST(MoveRulesDecision, RuledOutDirectionStartsNothing) {
  MoveFlags flags;
  flags.occupied2BelowRight = true;  // would climb down...
  flags.possibleRight = false;       // ...but a block two away, one lower, rules the move out
  EXPECT_EQ(DecideMove(flags, "right", 0, false, vec3(0)).kind, MoveKind::None);
}

// ---- Return to 3D -------------------------------------------------------------------------

TEST(MoveRulesReturn, DirectReturnToTheRememberedDepth) {
  // The cube comes back at x 0, y 1, so what carries it is a block at y 0. There is one at the
  // remembered depth 2 with a free cell above it, so no search takes place. The odd starting value
  // 7 would reveal a search, which leaves 30 behind.
  const LevelModel model = Build({{0, 0, 2}, {0, 0, 3}});
  float closestZ = 7;  // a direct return does not touch it
  EXPECT_EQ(ReturnFromXY(model, 0, 1, 2, closestZ), vec3(0, 1, 2));
  EXPECT_EQ(closestZ, 7);

  const LevelModel alongX = Build({{2, 0, 0}, {3, 0, 0}});
  float closestX = 7;
  // The height comes first here and z second, unlike the X-Y version, which takes x and then the
  // height. Swapping the two compiles without complaint, as they are plain numbers.
  EXPECT_EQ(ReturnFromZY(alongX, 1, 0, 3, closestX), vec3(3, 1, 0));
  EXPECT_EQ(closestX, 7);
}

struct ReturnCase {
  const char* what;
  // Filled in separately: a cell named only as hollow is still refused as a landing place although
  // no block is listed there.
  Blocks blocks, hollows;
  float before;                 // the depth on entering the flat view
  std::optional<float> landed;  // the depth the cube is put at; none: no way back
};

class ReturnFromXYTest : public testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnFromXYTest, NearestFreeTopAlongZ) {
  const ReturnCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const LevelModel model = Build(c.blocks, c.hollows);
  float closestZ = 30;
  // The cube is at x 0 and height 1 in each row, so only the depth varies and a row needs to give
  // no more than that.
  const std::optional<vec3> expected = c.landed ? std::optional(vec3(0, 1, *c.landed)) : std::nullopt;
  EXPECT_EQ(ReturnFromXY(model, 0, 1, c.before, closestZ), expected);
  EXPECT_EQ(closestZ, 30) << "set back after the search";
}

// The same levels turned a quarter about the vertical: z becomes x.
class ReturnFromZYTest : public testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnFromZYTest, NearestFreeTopAlongX) {
  const ReturnCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // Exchanging x and z lets one table check both functions; a difference between the two searches
  // then shows up as the same case number failing in one suite only.
  const auto swap = [](Blocks list) {
    for (vec3& p : list) std::swap(p.x, p.z);
    return list;
  };
  const LevelModel model = Build(swap(c.blocks), swap(c.hollows));
  float closestX = 30;
  const std::optional<vec3> expected = c.landed ? std::optional(vec3(*c.landed, 1, 0)) : std::nullopt;
  EXPECT_EQ(ReturnFromZY(model, 1, 0, c.before, closestX), expected);
  EXPECT_EQ(closestX, 30);
}

// A candidate replaces the running best when it is at least as near to the remembered depth. For
// "nearest of several" the depth is 3 and the best starts at 30, 27 away; the floors at -3, 1 and
// 6 are 6, 2 and 3 away, so 1 wins. Accepting equal distances is what settles ties for the later
// entry and lets a floor at exactly 30 be taken.
const ReturnCase kReturnCases[] = {
    {"remembered depth still free", {{0, 0, 2}, {0, 0, 5}}, {}, 2, 2},
    {"nearest of several", {{0, 0, -3}, {0, 0, 1}, {0, 0, 6}}, {}, 3, 1},
    {"nearest below the remembered depth", {{0, 0, -3}, {0, 0, 8}}, {}, -1, -3},
    // Equally near: the later in the block list, which holds equal x in ascending z.
    {"tie takes the greater depth", {{0, 0, 5}, {0, 0, 1}}, {}, 3, 5},
    {"tie, listed the other way", {{0, 0, 1}, {0, 0, 5}}, {}, 3, 5},
    {"remembered cell above is a block", {{0, 0, 2}, {0, 1, 2}, {0, 0, 4}}, {}, 2, 4},
    // The hollow list alone refuses a cell, so these hollow entries are left out of the blocks.
    {"remembered cell above is hollow", {{0, 0, 2}, {0, 0, 4}}, {{0, 1, 2}}, 2, 4},
    {"nearer candidate under a hollow block is skipped", {{0, 0, 1}, {0, 0, 6}}, {{0, 1, 1}}, 2, 6},
    {"nearer candidate under a block is skipped", {{0, 0, 1}, {0, 1, 1}, {0, 0, 6}}, {}, 2, 6},
    // Where no block would carry the cube there is no way back: it would stand in the air at 30.
    {"blocks of other rows are no candidates", {{1, 0, 2}, {0, 2, 2}, {0, -1, 2}}, {}, 5, std::nullopt},
    {"no candidate, no way back", {{0, 0, 0}, {0, 1, 0}}, {}, 0, std::nullopt},
    {"a candidate farther than 30 is never taken", {{0, 0, 40}}, {}, 0, std::nullopt},
    {"a floor at 30 itself is taken", {{0, 0, 30}}, {}, 0, 30},
};

INSTANTIATE_TEST_SUITE_P(MoveRules, ReturnFromXYTest, testing::ValuesIn(kReturnCases),
                         [](const testing::TestParamInfo<ReturnCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the descriptive phrase cannot serve as one. The index also
                           // matches between the two suites, as both read the same table.
                           return "Case" + std::to_string(info.index);
                         });
INSTANTIATE_TEST_SUITE_P(MoveRules, ReturnFromZYTest, testing::ValuesIn(kReturnCases),
                         [](const testing::TestParamInfo<ReturnCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST(MoveRulesReturn, SearchStartsFromTheValueHeld) {
  // The running best starts where the controller holds it; 30 is only its usual value.
  const LevelModel model = Build({{0, 0, 6}});
  float closestZ = 30;
  EXPECT_EQ(ReturnFromXY(model, 0, 1, 3, closestZ), vec3(0, 1, 6));
  // Has to be set again because the call before put it back to 30. The reset goes to that fixed
  // value, not to what the caller held, so 30 rather than 4 is expected at the end.
  closestZ = 4;
  EXPECT_EQ(ReturnFromXY(model, 0, 1, 3, closestZ), std::nullopt) << "|6 - 3| > |4 - 3|, and no block at 4";
  EXPECT_EQ(closestZ, 30);
}

// ---- Stretch ------------------------------------------------------------------------------

struct StretchCase {
  // Angles in degrees, followed by the scale expected for the X-Y view and the one for the Z-Y
  // view.
  vec3 euler;
  vec3 xy, zy;
};

class StretchTest : public testing::TestWithParam<StretchCase> {};

// The scale is applied along the piece's own axes, so the choice depends on which of them points
// along the view. After a quarter turn about y the piece's x axis lies along world z: the X-Y view
// then stretches x and the Z-Y view stretches z. What counts for each angle is whether its rounded
// value is a multiple of 180, so 1.5 rounds to 2 and is treated as turned, while 180.5 rounds to
// 180 and is not.
TEST_P(StretchTest, TablesPickTheAxisAlongTheView) {
  const StretchCase& c = GetParam();
  EXPECT_EQ(StretchScaleXY(c.euler), c.xy) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  EXPECT_EQ(StretchScaleZY(c.euler), c.zy) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
}

// Ten times as long along one axis and unchanged along the other two.
constexpr vec3 kX(10, 1, 1), kY(1, 10, 1), kZ(1, 1, 10);

INSTANTIATE_TEST_SUITE_P(MoveRules, StretchTest,
                         testing::Values(
                             // The eight rows: mx, my, mz zero or not.
                             StretchCase{{0, 0, 0}, kZ, kX}, StretchCase{{90, 0, 0}, kY, kX},
                             StretchCase{{0, 90, 0}, kX, kZ}, StretchCase{{90, 90, 0}, kX, kY},
                             StretchCase{{0, 0, 90}, kZ, kY}, StretchCase{{90, 0, 90}, kZ, kY},
                             StretchCase{{0, 90, 90}, kY, kZ}, StretchCase{{90, 90, 90}, kZ, kY},
                             // A half turn is no turn; three quarters are a quarter; a full turn is none.
                             StretchCase{{0, 180, 0}, kZ, kX}, StretchCase{{180, 180, 180}, kZ, kX},
                             StretchCase{{0, 270, 0}, kX, kZ}, StretchCase{{270, 0, 180}, kY, kX},
                             StretchCase{{360, 0, 0}, kZ, kX},
                             // Rounded to whole degrees first, halves to even.
                             StretchCase{{0, 89.6f, 0}, kX, kZ}, StretchCase{{0, 0.4f, 0}, kZ, kX},
                             StretchCase{{0.5f, 0, 0}, kZ, kX}, StretchCase{{1.5f, 0, 0}, kY, kX},
                             StretchCase{{0, 179.5f, 0}, kZ, kX}, StretchCase{{0, 180.5f, 0}, kZ, kX},
                             StretchCase{{0, 0, 359.6f}, kZ, kX}));

// ---- Rotator ------------------------------------------------------------------------------

TEST(MoveRulesRotator, NeighboursMoveAQuarterTurnAroundTheCube) {
  // Three different coordinates away from the origin, so that mixing up axes or forgetting to add
  // the cell back would show. An offset (dx, dz) becomes (dz, -dx) at the same height: +x goes to
  // -z, -z to -x, -x to +z and +z to +x.
  const vec3 cell(3, 2, -1);
  const struct {
    vec3 from, to;
  } cases[] = {
      {{4, 2, -1}, {3, 2, -2}}, {{2, 2, -1}, {3, 2, 0}}, {{3, 2, 0}, {4, 2, -1}}, {{3, 2, -2}, {2, 2, -1}}};
  for (const auto& c : cases) {
    const std::optional<vec3> to = RotatorDestination(c.from, cell);
    ASSERT_TRUE(to.has_value());
    EXPECT_EQ(*to, c.to);
  }
  const std::optional<vec3> nearly = RotatorDestination(vec3(4 + 0.5e-5f, 2, -1), cell);
  ASSERT_TRUE(nearly.has_value()) << "tolerance test";
  // The result is the exact cell; the small error of the input is not carried along, so it cannot
  // build up over repeated turns.
  EXPECT_EQ(*nearly, vec3(3, 2, -2));
}

TEST(MoveRulesRotator, OtherCellsStay) {
  // The cell itself, diagonals, pieces a level higher or lower and pieces two away are left alone.
  // The last entry is off by 2e-5, which is too much, while 0.5e-5 is accepted in the test before,
  // so the tolerance lies between the two.
  const vec3 cell(0, 1, 0);
  for (vec3 piece : {vec3(0, 1, 0), vec3(1, 1, 1), vec3(-1, 1, -1), vec3(1, 0, 0), vec3(1, 2, 0),
                     vec3(0, 0, 0), vec3(2, 1, 0), vec3(0, 1, -2), vec3(1 + 2e-5f, 1, 0)}) {
    EXPECT_FALSE(RotatorDestination(piece, cell).has_value()) << piece.x << " " << piece.y << " " << piece.z;
  }
}

// The controller walks its pieces in child order, each once, and moves every one it matches.
void FireRotator(LevelModel& model, std::vector<vec3>& pieces, const std::vector<bool>& hollow, vec3 cell) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (const std::optional<vec3> to = RotatorDestination(pieces[i], cell)) {
      // The model is told first, while pieces[i] still holds the old cell that has to be removed.
      // Visiting each index once matters too: a piece moved into a neighbour's cell would match
      // again if it were looked up by position.
      MovePieceInModel(model, pieces[i], *to, hollow[i]);
      pieces[i] = *to;
    }
  }
  // Once, after the last piece, so the projections are built from the finished lists and not from
  // a state in which two pieces share a cell.
  model.RefreshPosition();
}

// Each piece moves into a cell that another one leaves. After the first step (0, 1, -1) is listed
// twice, until the fourth piece removes one of the entries; the count of 5 shows that no block was
// lost or doubled on the way.
TEST(MoveRulesRotator, FourNeighboursEachMoveOneStep) {
  std::vector<vec3> pieces = {{1, 1, 0}, {-1, 1, 0}, {0, 1, 1}, {0, 1, -1}, {0, 0, 0}};
  LevelModel model = Build(pieces);
  FireRotator(model, pieces, {false, false, false, false, false}, {0, 1, 0});
  EXPECT_EQ(pieces, (std::vector<vec3>{{0, 1, -1}, {0, 1, 1}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0}}));
  EXPECT_EQ(model.cubesPositions3D.size(), 5u);
  for (vec3 p : pieces) EXPECT_TRUE(Contains(model.cubesPositions3D, p));
}

TEST(MoveRulesRotator, TwoOppositeNeighboursEndOnTheOtherSides) {
  std::vector<vec3> pieces = {{1, 1, 0}, {-1, 1, 0}, {0, 0, 0}};
  LevelModel model = Build(pieces);
  FireRotator(model, pieces, {false, false, false}, {0, 1, 0});
  EXPECT_EQ(pieces[0], vec3(0, 1, -1));
  EXPECT_EQ(pieces[1], vec3(0, 1, 1));
  EXPECT_FALSE(Contains(model.cubesPositions3D, vec3(1, 1, 0)));
  EXPECT_FALSE(Contains(model.cubesPositions3D, vec3(-1, 1, 0)));
  // The Z-Y projection holds (height, z), so (1, -1) stands for the block now at (0, 1, -1). The
  // X-Y projection holds (x, height), where (1, 1) was the cell that has been left.
  EXPECT_TRUE(Contains(model.cubesPositions2DZ, glm::vec2(1, -1)));
  EXPECT_TRUE(Contains(model.cubesPositions2DZ, glm::vec2(1, 1)));
  EXPECT_FALSE(Contains(model.cubesPositions2D, glm::vec2(1, 1))) << "projections rebuilt";
}

TEST(MoveRulesRotator, HollowNeighbourTakesItsHollowEntryAlong) {
  std::vector<vec3> pieces = {{1, 1, 0}, {0, 1, 1}, {0, 0, 0}};
  LevelModel model = Build(pieces, {{1, 1, 0}});
  // The solid piece at (0, 1, 1) moves into the cell the hollow one has just left. The hollow
  // entry must already be gone from there, or the solid block would count as see-through.
  FireRotator(model, pieces, {true, false, false}, {0, 1, 0});
  EXPECT_EQ(model.HollowPositions, (Blocks{{0, 1, -1}}));
  EXPECT_FALSE(Contains(model.cube2Din3D, vec3(0, 1, -1))) << "hollow and in front: no X-Y cell";
  EXPECT_TRUE(Contains(model.cube2Din3D, vec3(1, 1, 0))) << "the solid block moved in";
}

TEST(MoveRulesRotator, PiecesTradingPlacesKeepBothCells) {
  // After the first move both entries read (0, 1, -1). The second move must take away just one of
  // them before adding (1, 1, 0); removing by value throughout the list would lose a block.
  LevelModel model = Build({{1, 1, 0}, {0, 1, -1}});
  MovePieceInModel(model, {1, 1, 0}, {0, 1, -1}, false);
  MovePieceInModel(model, {0, 1, -1}, {1, 1, 0}, false);
  EXPECT_TRUE(Contains(model.cubesPositions3D, vec3(1, 1, 0)));
  EXPECT_TRUE(Contains(model.cubesPositions3D, vec3(0, 1, -1)));
  EXPECT_EQ(model.cubesPositions3D.size(), 2u);
}

TEST(MoveRulesRotator, MoveRemovesOnlyTheFirstEntryAndAlwaysAppends) {
  // Filled by hand, without Build, so that the list holds exactly this duplicate in this order.
  LevelModel model;
  model.cubesPositions3D = {{1, 0, 0}, {1, 0, 0}};
  model.HollowPositions = {{1, 0, 0}};
  MovePieceInModel(model, {1, 0, 0}, {2, 0, 0}, false);
  EXPECT_EQ(model.cubesPositions3D, (Blocks{{1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(model.HollowPositions, (Blocks{{1, 0, 0}})) << "a solid piece leaves the hollow list alone";
  // No entry matches the starting cell, so nothing is removed, yet the destination is still added
  // and the list grows by one. A caller has to pass the cell that the model really holds.
  MovePieceInModel(model, {9, 9, 9}, {3, 0, 0}, false);
  EXPECT_EQ(model.cubesPositions3D, (Blocks{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
}

// ---- Forklift -----------------------------------------------------------------------------

TEST(MoveRulesForklift, BlockMovesIntoTheCubesCell) {
  LevelModel model = Build({{0, 0, 0}, {1, 0, 0}});
  // The second argument is the block, the third the cube's cell that it is lifted into, and the
  // last tells whether the block is hollow.
  LiftInModel(model, {0, 0, 0}, {0, 1, 0}, false);
  model.RefreshPosition();
  EXPECT_FALSE(Contains(model.cubesPositions3D, vec3(0, 0, 0)));
  EXPECT_TRUE(Contains(model.cubesPositions3D, vec3(0, 1, 0)));
  // No other block shares x 0 and height 0, so this X-Y cell empties. The Z-Y cell at height 0
  // stays filled, because the block at (1, 0, 0) lies on the same line of sight.
  EXPECT_FALSE(Contains(model.cubesPositions2D, glm::vec2(0, 0))) << "old cell empty in the projections";
  EXPECT_TRUE(Contains(model.cubesPositions2D, glm::vec2(0, 1)));
  EXPECT_EQ(model.cube2DZin3D, (Blocks{{0, 1, 0}, {1, 0, 0}}))
      << "the Z-Y cell (0, 0) now shows the block behind";
  EXPECT_TRUE(model.HollowPositions.empty());
}

TEST(MoveRulesForklift, HollowBlockTakesItsEntryToTheCubesOldCell) {
  // The hollow block stands in front of a solid one in the same X-Y cell. Once it is lifted to (2,
  // 4, 4) its hollow entry must follow, or the block would appear as solid at (2, 4) in the flat
  // view.
  LevelModel model = Build({{2, 3, 4}, {2, 3, 5}}, {{2, 3, 4}});
  LiftInModel(model, {2, 3, 4}, {2, 4, 4}, true);
  model.RefreshPosition();
  EXPECT_EQ(model.HollowPositions, (Blocks{{2, 4, 4}}));
  EXPECT_EQ(model.cube2Din3D, (Blocks{{2, 3, 5}})) << "the solid block behind now shows";
  EXPECT_FALSE(Contains(model.cubesPositions2D, glm::vec2(2, 4))) << "the lifted hollow block is see-through";
}

}  // namespace
