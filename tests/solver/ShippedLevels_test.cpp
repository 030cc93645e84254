// The thirty shipped levels: each loads, is solvable, needs what it teaches, fits a portrait
// screen and says its idea on its first line; the first level, which has no pause button and so
// no restart, has no dead end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <glm/common.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"

namespace {

std::string LevelPath(int index) {
  return std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") + std::to_string(index) +
         ".level";
}

PuzzleLevel Shipped(int index) {
  PuzzleLevel level;
  std::string error;
  EXPECT_TRUE(LoadPuzzleLevelFile(LevelPath(index), index, level, error)) << error;
  return level;
}

struct ShippedLevel {
  int index;
  std::vector<std::string> needs;  // kinds of play without which the level has no solution
};

// What each level teaches, as the solver proves it: 0-10 rolling, climbing, climbing down, the
// flat views, the axis change and hollow blocks; 11-20 rotators; 21-29 forklifts with the rest.
const ShippedLevel kShipped[] = {
    {0, {}},
    {1, {"climb"}},
    {2, {"climbdown"}},
    {3, {"view"}},
    {4, {"climb", "view"}},
    {5, {"view", "axis"}},
    {6, {"view", "axis"}},
    {7, {"view", "hollow"}},
    {8, {"climb", "view", "hollow"}},
    {9, {"climbdown", "view", "axis", "hollow"}},
    {10, {"climb", "climbdown", "view", "axis", "hollow"}},
    {11, {"rotation", "rotator"}},
    {12, {"climb", "rotation", "rotator"}},
    {13, {"view", "rotation", "rotator"}},
    {14, {"view", "hollow", "rotation", "rotator"}},
    {15, {"climb", "rotation"}},
    {16, {"view", "rotation", "rotator", "pickup"}},
    {17, {"climb", "view", "rotation", "rotator"}},
    {18, {"climb", "climbdown", "view", "axis", "rotation", "rotator"}},
    {19, {"climb", "view", "axis", "rotation", "rotator"}},
    {20, {"climb", "view", "rotation", "rotator", "pickup"}},
    {21, {"climb", "rotation", "rotator", "forklift"}},
    {22, {"climbdown", "view", "forklift"}},
    {23, {"climbdown", "view", "rotation", "rotator", "forklift"}},
    {24, {"climb", "view", "forklift"}},
    {25, {"climb", "view", "forklift"}},
    {26, {"climbdown", "view", "forklift"}},
    {27, {"climb", "climbdown", "rotation", "rotator", "forklift"}},
    {28, {"climbdown", "view", "axis", "forklift"}},
    {29, {"climbdown", "view", "axis", "rotation", "rotator", "forklift"}},
};

class ShippedLevels : public testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevels, IsSolvableAndNeedsWhatItTeaches) {
  const ShippedLevel& shipped = GetParam();
  const PuzzleLevel level = Shipped(shipped.index);
  const SolveResult result = Solve(level);
  ASSERT_TRUE(result.solvable);
  std::vector<std::string> needs;
  for (Rule rule : Needs(level, result)) needs.emplace_back(RuleWord(rule));
  EXPECT_EQ(needs, shipped.needs);
  const std::vector<PuzzleState> states = Replay(level, result.solution);
  ASSERT_EQ(states.size(), result.solution.size());
  EXPECT_TRUE(states.back().finished);
}

TEST_P(ShippedLevels, FitsAPortraitScreen) {
  const PuzzleLevel level = Shipped(GetParam().index);
  ASSERT_FALSE(level.pieces.empty());
  glm::ivec3 low = level.pieces.front().cell, high = low;
  for (const PuzzlePiece& piece : level.pieces) {
    low = glm::min(low, piece.cell);
    high = glm::max(high, piece.cell);
  }
  const glm::ivec3 extent = high - low + 1;
  EXPECT_LE(extent.x, 7);
  EXPECT_LE(extent.z, 7);
  EXPECT_LE(extent.y, 6);
}

TEST_P(ShippedLevels, SaysItsIdeaOnItsFirstLine) {
  std::ifstream in(LevelPath(GetParam().index));
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_EQ(first.rfind("# ", 0), 0u) << first;
  EXPECT_GT(first.size(), 20u) << first;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevels, testing::ValuesIn(kShipped),
                         [](const testing::TestParamInfo<ShippedLevel>& info) {
                           return "Level" + std::to_string(info.param.index);
                         });

TEST(ShippedLevelSet, CoversEveryIndexOnce) {
  std::vector<int> indices;
  for (const ShippedLevel& shipped : kShipped) indices.push_back(shipped.index);
  std::vector<int> expected(kLevelCount);
  for (int i = 0; i < kLevelCount; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(indices, expected);
}

TEST(ShippedLevelSet, GadgetsComeOnlyWithTheirButtons) {
  // Rotators from level 11, forklifts from 21: what a level needs never runs ahead of the
  // controls its index shows, and each level of a gadget's stretch needs that gadget.
  for (const ShippedLevel& shipped : kShipped) {
    const auto needs = [&](const char* kind) {
      return std::find(shipped.needs.begin(), shipped.needs.end(), kind) != shipped.needs.end();
    };
    if (shipped.index < kFirstRotatorButtonLevel) {
      EXPECT_FALSE(needs("rotator") || needs("rotation") || needs("pickup")) << shipped.index;
    }
    if (shipped.index >= kFirstRotatorButtonLevel && shipped.index < kFirstForkliftButtonLevel) {
      EXPECT_TRUE(needs("rotation")) << shipped.index;
    }
    if (shipped.index < kFirstForkliftButtonLevel) {
      EXPECT_FALSE(needs("forklift")) << shipped.index;
    } else {
      EXPECT_TRUE(needs("forklift")) << shipped.index;
    }
  }
}

TEST(ShippedLevelSet, TheFirstLevelHasNoDeadEnd) {
  // Level 0 shows no pause button, so no restart: from every state the player can reach, with
  // every control the level shows (the view switch and the axis change too), the finish must
  // stay reachable.
  const DeadEndReport report = FindDeadEnds(Shipped(0));
  EXPECT_GT(report.states, 10u);
  EXPECT_EQ(report.deadEnds, 0u) << "first reached by "
                                 << testing::PrintToString(SolutionWords(report.toFirstDeadEnd));
}

}  // namespace
