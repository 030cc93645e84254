/*
 * Checks how a position becomes a whole cell, how the movement flags reset, and what Scan reports
 * for a cube among blocks. The scan tests share a fixture that puts blocks into a LevelModel, runs
 * Filling2D with the hollow ones, and then calls Scan with a perspective: 0 for space, 1 for the
 * flat X-Y view, 2 for the flat Z-Y view. Flags are mostly compared through ChangedFlags, which
 * lists those that left their reset value, so an extra flag fails a test just as a missing one
 * does. Where Scan takes an earlier value as input, tests often pass the opposite of the expected
 * result, to prove that it was worked out anew.
 */
#include "Scripts/NeighbourScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec3;
using Blocks = std::vector<vec3>;

// ---- Cell derivation ----------------------------------------------------------------------

struct CellCase {
  float position;
  float cell;
};

class CellCoordinateTest : public testing::TestWithParam<CellCase> {};

// Two steps decide the cell: 2.96 rounds to 3.0 and gives 3, while 3.94 rounds to 3.9 and is cut
// to 3. Below zero the cut goes towards zero, so -0.94 becomes -0.9 and then 0, but -0.96 becomes
// -1.0 and then -1.
TEST_P(CellCoordinateTest, RoundsToOneDecimalThenTruncates) {
  const CellCase& c = GetParam();
  const float cell = CellCoordinate(c.position);
  EXPECT_EQ(cell, c.cell) << "position " << c.position;
  // The equality above cannot catch this, because -0.0f == 0.0f is true; cutting -0.9 towards zero
  // is one way to get a negative zero.
  EXPECT_FALSE(std::signbit(cell) && cell == 0.0f) << "a cell reads 0, never -0";
}

// The nextafter cases sit one float beyond 0.95f and -0.95f, where the scaled value passes 9.5 and
// the cell becomes 1 or -1. Together with 0.95f itself they fix the exact float at which the cell
// changes.
INSTANTIATE_TEST_SUITE_P(NeighbourScan, CellCoordinateTest,
                         testing::Values(CellCase{2.96f, 3}, CellCase{3.04f, 3}, CellCase{3.94f, 3},
                                         CellCase{-0.94f, 0}, CellCase{-0.96f, -1}, CellCase{0.0f, 0},
                                         CellCase{-0.0f, 0}, CellCase{1.0f, 1},
                                         // 0.95f lies just below 0.95: through double it rounds to 0.9; a
                                         // float product would round to exactly 9.5 first and give 1.
                                         CellCase{0.95f, 0}, CellCase{-0.95f, 0},
                                         CellCase{std::nextafter(0.95f, 1.0f), 1},
                                         CellCase{std::nextafter(-0.95f, -1.0f), -1}, CellCase{1.95f, 2},
                                         CellCase{-2.5f, -2}, CellCase{12.999f, 13}));

struct RoundCase {
  float value;
  float rounded;
};

class RoundToOneDecimalTest : public testing::TestWithParam<RoundCase> {};

// The comparison is exact, so the result must be the very float that the decimal literal gives,
// not just one close to it.
TEST_P(RoundToOneDecimalTest, RoundsThroughDoubleWithTiesToEven) {
  EXPECT_EQ(RoundToOneDecimal(GetParam().value), GetParam().rounded) << "value " << GetParam().value;
}

// 0.25 and 0.75 are exact in binary, so their tenfold values are true ties. 0.35f is stored
// slightly below 0.35, so it scales to just under 3.5 and rounds down to 0.3, whereas 0.15f is
// stored slightly above and rounds up to 0.2.
INSTANTIATE_TEST_SUITE_P(NeighbourScan, RoundToOneDecimalTest,
                         testing::Values(RoundCase{0.25f, 0.2f},    // tie: 2.5 -> 2
                                         RoundCase{-0.25f, -0.2f},  // tie: -2.5 -> -2
                                         RoundCase{0.75f, 0.8f},    // tie: 7.5 -> 8
                                         RoundCase{2.25f, 2.2f},    // tie: 22.5 -> 22
                                         // No ties: the float lies just above or below.
                                         RoundCase{0.05f, 0.1f}, RoundCase{0.15f, 0.2f},
                                         RoundCase{0.35f, 0.3f}, RoundCase{3.94f, 3.9f}));

// The components of a vector have different outcomes, y in the first and z in the second, so
// mixing up the axes would show.
TEST(NeighbourScanCell, CellOfRoundsEachComponent) {
  EXPECT_EQ(CellOf(vec3(2.96f, -0.96f, 3.04f)), vec3(3, -1, 3));
  EXPECT_EQ(CellOf(vec3(-0.94f, 0.95f, 1.96f)), vec3(0, 0, 2));
}

// ---- Flags --------------------------------------------------------------------------------

struct FlagName {
  // A pointer to member lets one loop read and write the flags of whichever MoveFlags it is given.
  bool MoveFlags::*flag;
  const char* name;
};

// Builds the pointer and the text from the same token, so a name cannot drift away from its flag.
#define FLAG(n) \
  FlagName { &MoveFlags::n, #n }
// ChangedFlags reports in this order, and the expected lists further down are compared in order
// too; note that occupiedAbove comes before occupied3Back. A flag left out of this table would go
// unnoticed by the tests that use ChangedFlags.
const FlagName kAllFlags[] = {
    FLAG(occupiedRight),      FLAG(occupiedBelowRight), FLAG(occupied2BelowRight), FLAG(occupied2Right),
    FLAG(occupied3Right),     FLAG(possibleRight),      FLAG(occupiedLeft),        FLAG(occupiedBelowLeft),
    FLAG(occupied2BelowLeft), FLAG(occupied2Left),      FLAG(occupied3Left),       FLAG(possibleLeft),
    FLAG(occupiedFront),      FLAG(occupiedBelowFront), FLAG(occupied2BelowFront), FLAG(occupied2Front),
    FLAG(occupied3Front),     FLAG(possibleForward),    FLAG(occupiedBack),        FLAG(occupiedBelowBack),
    FLAG(occupied2BelowBack), FLAG(occupied2Back),      FLAG(occupiedAbove),       FLAG(occupied3Back),
    FLAG(possibleBack),       FLAG(unableToClimb),
};

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// Flags named "possible..." reset to true and the others, unableToClimb included, to false.
bool ResetValue(const FlagName& f) { return std::string(f.name).rfind("possible", 0) == 0; }

// Names of the flags that differ from their reset value.
std::vector<std::string> ChangedFlags(const MoveFlags& flags) {
  std::vector<std::string> changed;
  for (const FlagName& f : kAllFlags) {
    // A "possible..." flag is therefore listed when it is false, and any other flag when it is
    // true.
    if (flags.*f.flag != ResetValue(f)) changed.push_back(f.name);
  }
  return changed;
}

TEST(NeighbourScanFlags, ResetClearsOccupiedAndAllowsEveryDirection) {
  MoveFlags flags;
  EXPECT_TRUE(ChangedFlags(flags).empty()) << "a fresh set is the reset set";
  // Moves each listed flag off its reset value first, so that a Reset which skipped one would be
  // caught below.
  for (const FlagName& f : kAllFlags) flags.*f.flag = !ResetValue(f);
  EXPECT_EQ(ChangedFlags(flags).size(), std::size(kAllFlags));
  flags.Reset();
  EXPECT_TRUE(ChangedFlags(flags).empty());
}

// ---- Scan ---------------------------------------------------------------------------------

class ScanTest : public testing::Test {
 protected:
  // Takes the blocks by value, so a test can pass a case's constant list and the copy is moved
  // into the model. Filling2D comes after the assignment because it has to work on the new blocks.
  void Level(Blocks blocks, const Blocks& hollows = {}) {
    model.cubesPositions3D = std::move(blocks);
    model.Filling2D(hollows);
  }
  // The last two arguments are the values held before the scan. Scan hands them back unchanged in
  // the views where it does not compute them.
  ScanResult Run(vec3 cube, int perspective, int activeAxis = 0, bool switchable = false,
                 bool inHollow = false) {
    return Scan(model, cube, perspective, activeAxis, switchable, inHollow);
  }
  LevelModel model;
};

// One block at an offset from the cube's cell changes exactly one flag.
struct NeighbourCase {
  vec3 offset;
  const char* flag;
};

// Offsets are relative to the cube's cell. The "possible..." entries lie two cells out and one
// down: a block there turns the flag false. The cell straight below the cube has no entry.
const NeighbourCase kNeighbours[] = {
    {{1, 0, 0}, "occupiedRight"},  {{1, -1, 0}, "occupiedBelowRight"}, {{1, -2, 0}, "occupied2BelowRight"},
    {{1, 1, 0}, "occupied2Right"}, {{1, 2, 0}, "occupied3Right"},      {{2, -1, 0}, "possibleRight"},
    {{-1, 0, 0}, "occupiedLeft"},  {{-1, -1, 0}, "occupiedBelowLeft"}, {{-1, -2, 0}, "occupied2BelowLeft"},
    {{-1, 1, 0}, "occupied2Left"}, {{-1, 2, 0}, "occupied3Left"},      {{-2, -1, 0}, "possibleLeft"},
    {{0, 0, 1}, "occupiedFront"},  {{0, -1, 1}, "occupiedBelowFront"}, {{0, -2, 1}, "occupied2BelowFront"},
    {{0, 1, 1}, "occupied2Front"}, {{0, 2, 1}, "occupied3Front"},      {{0, -1, 2}, "possibleForward"},
    {{0, 0, -1}, "occupiedBack"},  {{0, -1, -1}, "occupiedBelowBack"}, {{0, -2, -1}, "occupied2BelowBack"},
    {{0, 1, -1}, "occupied2Back"}, {{0, 2, -1}, "occupied3Back"},      {{0, -1, -2}, "possibleBack"},
    {{0, 1, 0}, "occupiedAbove"},  {{0, 2, 0}, "unableToClimb"},
};

TEST_F(ScanTest, InSpaceEachNeighbourCellSetsItsFlag) {
  // With the shift used below, the cube stands at (3.03, 1.96, -3.98), which rounds to 3.0, 2.0
  // and -4.0 and so still gives this cell.
  const vec3 cube(3, 2, -4);
  for (const NeighbourCase& c : kNeighbours) {
    SCOPED_TRACE(c.flag);
    Level({cube + c.offset});
    // Off the exact cell by less than the tolerance, and the cube mid-way within its cell.
    EXPECT_EQ(ChangedFlags(Run(cube + vec3(0.03f, -0.04f, 0.02f), 0).flags),
              std::vector<std::string>{c.flag});
    Level({cube + c.offset + vec3(0, 0.5e-5f, 0)});
    EXPECT_EQ(ChangedFlags(Run(cube, 0).flags), std::vector<std::string>{c.flag}) << "tolerance test";
    // Shifts of 0.000005 and 0.00002 bracket the tolerance. Blocks are thus not rounded to cells
    // as the cube is: one at height 2.00002 does not count as standing at 2.
    Level({cube + c.offset + vec3(0, 2e-5f, 0)});
    EXPECT_TRUE(ChangedFlags(Run(cube, 0).flags).empty()) << "beyond the tolerance";
  }
}

TEST_F(ScanTest, InSpaceFloorBesideCountsAsFloorOnlyThere) {
  Level({{0, 0, 0}, {1, 0, 0}});
  const ScanResult r = Run({0, 1, 0}, 0);
  EXPECT_TRUE(r.flags.occupiedBelowRight);
  EXPECT_FALSE(r.flags.occupiedRight);
  // Only a block at (2, 0, 0) would clear this flag, and that cell is empty.
  EXPECT_TRUE(r.flags.possibleRight);
  EXPECT_FALSE(r.flags.occupiedBelowLeft);
  // The result also carries the cube's cell.
  EXPECT_EQ(vec3(r.x, r.y, r.z), vec3(0, 1, 0));
}

// Seen from the cube at (0, 1, 0), these blocks lie just outside the tested cells: (3, 0, 0) is
// one step past the possibleRight cell, (0, 4, 0) one above the unableToClimb cell, (2, 1, 0) two
// to the right at the same height, and (1, 0, 1) on a diagonal.
TEST_F(ScanTest, InSpaceFarBlocksChangeNoFlag) {
  Level({{3, 0, 0}, {-3, 0, 0}, {0, 4, 0}, {0, -3, 0}, {0, 0, 3}, {0, 0, -3}, {2, 1, 0}, {1, 0, 1}});
  EXPECT_TRUE(ChangedFlags(Run({0, 1, 0}, 0).flags).empty());
}

// Flat views: a flat cell at an offset in the view's plane changes one flag; the block behind it
// may stand at any depth.
struct FlatCase {
  int view;
  vec2 offset;  // (dx, dy) in the X-Y view, (dy, dz) in the Z-Y view
  const char* flag;
};

// ScanTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FlatScanTest : public ScanTest, public testing::WithParamInterface<FlatCase> {};

TEST_P(FlatScanTest, FlatCellSetsItsFlagAtAnyDepth) {
  const FlatCase& c = GetParam();
  const vec3 cube(1, 3, 2);
  // The depth axis is moved by 7 or -9, out of reach of the space scan. In the Z-Y view the first
  // offset component is the height: {-1, 2} puts the block at (-8, 2, 4).
  const vec3 block = c.view == 1 ? vec3(cube.x + c.offset.x, cube.y + c.offset.y, cube.z + 7)
                                 : vec3(cube.x - 9, cube.y + c.offset.x, cube.z + c.offset.y);
  Level({block});
  EXPECT_EQ(ChangedFlags(Run(cube, c.view).flags), std::vector<std::string>{c.flag});
  EXPECT_TRUE(ChangedFlags(Run(cube, 0).flags).empty()) << "in space the block is far away";
}

// occupiedAbove and unableToClimb appear for both views, since height belongs to both planes.
INSTANTIATE_TEST_SUITE_P(
    NeighbourScan, FlatScanTest,
    testing::Values(FlatCase{1, {1, 0}, "occupiedRight"}, FlatCase{1, {1, -1}, "occupiedBelowRight"},
                    FlatCase{1, {1, -2}, "occupied2BelowRight"}, FlatCase{1, {1, 1}, "occupied2Right"},
                    FlatCase{1, {1, 2}, "occupied3Right"}, FlatCase{1, {2, -1}, "possibleRight"},
                    FlatCase{1, {-1, 0}, "occupiedLeft"}, FlatCase{1, {-1, -1}, "occupiedBelowLeft"},
                    FlatCase{1, {-1, -2}, "occupied2BelowLeft"}, FlatCase{1, {-1, 1}, "occupied2Left"},
                    FlatCase{1, {-1, 2}, "occupied3Left"}, FlatCase{1, {-2, -1}, "possibleLeft"},
                    FlatCase{1, {0, 1}, "occupiedAbove"}, FlatCase{1, {0, 2}, "unableToClimb"},
                    FlatCase{2, {0, 1}, "occupiedFront"}, FlatCase{2, {-1, 1}, "occupiedBelowFront"},
                    FlatCase{2, {-2, 1}, "occupied2BelowFront"}, FlatCase{2, {1, 1}, "occupied2Front"},
                    FlatCase{2, {2, 1}, "occupied3Front"}, FlatCase{2, {-1, 2}, "possibleForward"},
                    FlatCase{2, {0, -1}, "occupiedBack"}, FlatCase{2, {-1, -1}, "occupiedBelowBack"},
                    FlatCase{2, {-2, -1}, "occupied2BelowBack"}, FlatCase{2, {1, -1}, "occupied2Back"},
                    FlatCase{2, {2, -1}, "occupied3Back"}, FlatCase{2, {-1, -2}, "possibleBack"},
                    FlatCase{2, {1, 0}, "occupiedAbove"}, FlatCase{2, {2, 0}, "unableToClimb"}));

TEST_F(ScanTest, FlatViewsTestOnlyTheirOwnPlane) {
  // Solid all around the cube, at every depth: each flat view sets every flag of its plane and
  // leaves the two directions it cannot show at their reset values.
  Blocks box;
  // The box reaches three cells each way from the cube at (0, 1, 0), further than the two cells
  // the flags look at, and leaves only the cube's own cell open.
  for (int x = -3; x <= 3; ++x)
    for (int y = -2; y <= 4; ++y)
      for (int z = -3; z <= 3; ++z)
        if (!(x == 0 && y == 1 && z == 0)) box.push_back(vec3(x, y, z));
  Level(box);
  EXPECT_EQ(ChangedFlags(Run({0, 1, 0}, 1).flags),
            (std::vector<std::string>{"occupiedRight", "occupiedBelowRight", "occupied2BelowRight",
                                      "occupied2Right", "occupied3Right", "possibleRight", "occupiedLeft",
                                      "occupiedBelowLeft", "occupied2BelowLeft", "occupied2Left",
                                      "occupied3Left", "possibleLeft", "occupiedAbove", "unableToClimb"}));
  EXPECT_EQ(ChangedFlags(Run({0, 1, 0}, 2).flags),
            (std::vector<std::string>{"occupiedFront", "occupiedBelowFront", "occupied2BelowFront",
                                      "occupied2Front", "occupied3Front", "possibleForward", "occupiedBack",
                                      "occupiedBelowBack", "occupied2BelowBack", "occupied2Back",
                                      "occupiedAbove", "occupied3Back", "possibleBack", "unableToClimb"}));
  EXPECT_EQ(ChangedFlags(Run({0, 1, 0}, 0).flags).size(), std::size(kAllFlags)) << "space tests all of them";
}

TEST_F(ScanTest, HollowFrontMostBlockIsEmptyOnlyInItsFlatView) {
  // Both blocks fall into the same X-Y cell. The one at z 0 is in front and hollow, so the cell
  // counts as empty although a solid block stands behind it at z 1.
  Level({{1, 1, 0}, {1, 1, 1}}, {{1, 1, 0}});
  EXPECT_FALSE(Run({0, 1, 0}, 1).flags.occupiedRight) << "X-Y view sees through the hollow block";
  EXPECT_TRUE(Run({0, 1, 0}, 0).flags.occupiedRight) << "in space it is solid";
}

TEST_F(ScanTest, UnknownViewLeavesTheFlagsReset) {
  Level({{1, 1, 0}, {0, 0, 0}, {0, 1, 1}});
  // These blocks would set flags in views 0 to 2. The two true arguments must come back as they
  // went in.
  const ScanResult r = Run({0, 1, 0}, 3, 0, true, true);
  EXPECT_TRUE(ChangedFlags(r.flags).empty());
  EXPECT_TRUE(r.switchableTo2D && r.standingInHollow);
}

// ---- Hidden cube and the view switch ------------------------------------------------------

struct HiddenCase {
  const char* what;
  vec3 block;
  // The first is false when a block shares the cube's x and y at a smaller z, the second when it
  // shares y and z at a smaller x.
  bool ableToMoveIn2D, ableToMoveIn2DZ;
};

class HiddenTest : public ScanTest, public testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenTest, BlockInFrontHidesTheCubeInThatFlatView) {
  const HiddenCase& c = GetParam();
  SCOPED_TRACE(c.what);
  Level({c.block});
  const ScanResult r = Run({0, 1, 0}, 0);
  EXPECT_EQ(r.ableToMoveIn2D, c.ableToMoveIn2D);
  EXPECT_EQ(r.ableToMoveIn2DZ, c.ableToMoveIn2DZ);
  // Only the three-dimensional view asks; a flat view reports both as free.
  EXPECT_TRUE(Run({0, 1, 0}, 1).ableToMoveIn2D && Run({0, 1, 0}, 2).ableToMoveIn2DZ);
}

// Smaller coordinates are nearer the viewer, and distance does not matter: z -8 hides the cube as
// z -1 does. A block 0.000005 off in x is still within the tolerance and hides it too.
INSTANTIATE_TEST_SUITE_P(NeighbourScan, HiddenTest,
                         testing::Values(HiddenCase{"in front along z", {0, 1, -1}, false, true},
                                         HiddenCase{"far in front along z", {0, 1, -8}, false, true},
                                         HiddenCase{"behind along z", {0, 1, 1}, true, true},
                                         HiddenCase{"in front along x", {-1, 1, 0}, true, false},
                                         HiddenCase{"far in front along x", {-12, 1, 0}, true, false},
                                         HiddenCase{"behind along x", {1, 1, 0}, true, true},
                                         HiddenCase{"near in front along z", {0.5e-5f, 1, -3}, false, true},
                                         HiddenCase{"other row", {0, 2, -1}, true, true}),
                         [](const testing::TestParamInfo<HiddenCase>& info) {
                           // Test names may not contain the spaces and punctuation of the
                           // descriptions, so the index serves as the name and the description
                           // goes into the trace.
                           return "Case" + std::to_string(info.index);
                         });

struct SwitchCase {
  const char* what;
  Blocks blocks, hollows;
  // 0 looks for a floor in the X-Y view and 1 in the Z-Y view; the case with 2 expects false even
  // with a block right below the cube.
  int activeAxis;
  bool switchable;
};

class SwitchTest : public ScanTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, FlatViewNeedsAFlatFloorBelowTheCube) {
  const SwitchCase& c = GetParam();
  SCOPED_TRACE(c.what);
  Level(c.blocks, c.hollows);
  // Passes in the opposite of the expected value, so merely handing it back would fail.
  EXPECT_EQ(Run({0, 1, 0}, 0, c.activeAxis, !c.switchable).switchableTo2D, c.switchable);
}

// The floor must share the cube's flat column one cell down: (0, 0, 4) serves for X-Y at any z,
// and (-5, 0, 0) for Z-Y at any x. A hollow block in front empties the flat cell, so the solid
// block behind it, though directly under the cube, does not count.
INSTANTIATE_TEST_SUITE_P(
    NeighbourScan, SwitchTest,
    testing::Values(
        SwitchCase{"x pair, floor at another depth", {{0, 0, 4}}, {}, 0, true},
        SwitchCase{"x pair, no floor", {{1, 0, 0}}, {}, 0, false},
        SwitchCase{"x pair, hollow block seen first", {{0, 0, -1}, {0, 0, 0}}, {{0, 0, -1}}, 0, false},
        SwitchCase{"z pair, floor at another x", {{-5, 0, 0}}, {}, 1, true},
        SwitchCase{"z pair, floor only at another z", {{0, 0, 1}}, {}, 1, false},
        SwitchCase{"z pair, hollow block seen first", {{-1, 0, 0}, {0, 0, 0}}, {{-1, 0, 0}}, 1, false},
        SwitchCase{"no such axis", {{0, 0, 0}}, {}, 2, false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return "Case" + std::to_string(info.index); });

// The floor at (0, 0, 0) would make a computed switchableTo2D true and a computed standingInHollow
// false, so in each case one of the two passes exposes a value that was recomputed instead of
// kept.
TEST_F(ScanTest, EachValueIsKeptWhereItIsNotComputed) {
  Level({{0, 0, 0}});
  for (bool passed : {false, true}) {
    EXPECT_EQ(Run({0, 1, 0}, 1, 0, passed, false).switchableTo2D, passed);
    EXPECT_EQ(Run({0, 1, 0}, 2, 1, passed, false).switchableTo2D, passed);
    EXPECT_EQ(Run({0, 1, 0}, 0, 0, false, passed).standingInHollow, passed);
  }
  EXPECT_FALSE(Run({0, 1, 0}, 1, 0, false, true).standingInHollow) << "recomputed in a flat view";
}

// ---- Standing in a hollow block -----------------------------------------------------------

struct HollowCase {
  const char* what;
  int view;
  Blocks blocks, hollows;
  bool standing;
};

class StandingInHollowTest : public ScanTest, public testing::WithParamInterface<HollowCase> {};

TEST_P(StandingInHollowTest, LastHollowBlockOfTheCellDecides) {
  const HollowCase& c = GetParam();
  SCOPED_TRACE(c.what);
  Level(c.blocks, c.hollows);
  // View 1 goes with axis 0 and view 2 with axis 1, hence view - 1. The negated last argument
  // shows that the value is computed.
  EXPECT_EQ(Run({0, 1, 0}, c.view, c.view - 1, false, !c.standing).standingInHollow, c.standing);
}

// A solid block one cell down cancels the hollow one if it is nearer: with the hollow block at z
// 2, a floor at z 1 gives false and one at z 3 gives true. With several hollow blocks in the cell,
// the order of the hollow list decides, not depth: with the floor at z 0, a list ending in z -3
// gives true and one ending in z 5 gives false, for the same blocks.
INSTANTIATE_TEST_SUITE_P(
    NeighbourScan, StandingInHollowTest,
    testing::Values(
        HollowCase{"X-Y: no hollow block in the cell", 1, {{0, 0, 0}}, {}, false},
        HollowCase{"X-Y: hollow block in the cell", 1, {{0, 1, 2}}, {{0, 1, 2}}, true},
        HollowCase{"X-Y: solid floor in front of it", 1, {{0, 1, 2}, {0, 0, 1}}, {{0, 1, 2}}, false},
        HollowCase{"X-Y: solid floor behind it", 1, {{0, 1, 2}, {0, 0, 3}}, {{0, 1, 2}}, true},
        HollowCase{
            "X-Y: hollow floor in front of it", 1, {{0, 1, 2}, {0, 0, 1}}, {{0, 1, 2}, {0, 0, 1}}, true},
        HollowCase{"X-Y: the later hollow block is unblocked",
                   1,
                   {{0, 1, 5}, {0, 1, -3}, {0, 0, 0}},
                   {{0, 1, 5}, {0, 1, -3}},
                   true},
        HollowCase{"X-Y: the later hollow block is blocked",
                   1,
                   {{0, 1, 5}, {0, 1, -3}, {0, 0, 0}},
                   {{0, 1, -3}, {0, 1, 5}},
                   false},
        HollowCase{"Z-Y: hollow block in the cell", 2, {{4, 1, 0}}, {{4, 1, 0}}, true},
        HollowCase{"Z-Y: solid floor in front of it", 2, {{4, 1, 0}, {2, 0, 0}}, {{4, 1, 0}}, false},
        HollowCase{"Z-Y: solid floor behind it", 2, {{4, 1, 0}, {6, 0, 0}}, {{4, 1, 0}}, true},
        HollowCase{
            "Z-Y: hollow floor in front of it", 2, {{4, 1, 0}, {2, 0, 0}}, {{4, 1, 0}, {2, 0, 0}}, true},
        HollowCase{"Z-Y: hollow block in another cell", 2, {{4, 1, 1}}, {{4, 1, 1}}, false}),
    [](const testing::TestParamInfo<HollowCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
