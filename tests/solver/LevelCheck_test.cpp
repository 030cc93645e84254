// One level check for the game and the solver: what the solver refuses the game refuses too, at
// start, with the very same message; and every shipped level passes it.
#include "scenes/LevelCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fuzz/MemoryFiles.h"
#include "scenes/LevelLibrary.h"
#include "tools/solver/LevelFiles.h"

namespace {

// Feeds the same faulty level text to the game's loader and to the solver's, and requires both to
// fail with one identical message. Each Refused case supplies the text and the expected ending of
// the message; the test puts the path in front. Further tests take the shipped levels and a level
// exactly at the limits through CheckLevel, then see where the solver gets its stocks.
struct Refused {
  // Also becomes the test's name suffix, so it must be unique in the list and made of letters and
  // digits only.
  const char* name;
  std::string text;
  std::string problem;  // the message after "FILE"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused;
// failures then show the case's name instead of raw bytes.
void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.name; }

std::string Pickups(int count) {
  std::string text = "SpawnPoint 0 0 0\nFinish 1 0 0\n";
  for (int i = 0; i < count; ++i) text += "RotatorCollectible " + std::to_string(i) + " 1 0\n";
  return text;
}

class GameAndSolver : public testing::TestWithParam<Refused> {};

TEST_P(GameAndSolver, RefuseTheLevelWithTheSameMessage) {
  // The game's own loading, from a folder of overrides as --levels gives it.
  fuzz::MemoryFiles files;
  // The 05 in the name matches the index 5 handed to the solver below, and both loaders get the
  // same path because it opens the message.
  const std::string path = "mine/05.level";
  files.files[path] = GetParam().text;
  LevelSet levels;
  std::string gameError;
  EXPECT_FALSE(LoadLevelSet(&files, "mine", levels, gameError)) << "the game started on it";
  EXPECT_EQ(gameError, path + GetParam().problem);

  PuzzleLevel level;
  std::string solverError;
  EXPECT_FALSE(LoadPuzzleLevel(GetParam().text, path, 5, level, solverError));
  EXPECT_EQ(solverError, gameError);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GameAndSolver,
    testing::Values(Refused{"SpawnInsideABlock", "Block 0 0 0\nSpawnPoint 0 0 0\nFinish 1 0 0\n",
                            ":2: 'SpawnPoint' at (0, 0, 0) shares its cell with the piece of line 1"},
                    Refused{"TwoBlocksInOneCell", "SpawnPoint 0 0 0\nFinish 1 0 0\n# again\nFinish 1 0 0\n",
                            ":4: 'Finish' at (1, 0, 0) shares its cell with the piece of line 2"},
                    Refused{"PickupInsideABlock",
                            "SpawnPoint 0 0 0\nBlock 1 0 0\nRotatorCollectible 1 0 0\nFinish 2 0 0\n",
                            ":3: 'RotatorCollectible' at (1, 0, 0) shares its cell with the piece of line 2"},
                    Refused{"BeyondTheSolversReach", "SpawnPoint 0 0 0\nFinish 1 0 0\nBlock 0 0 41\n",
                            ":3: piece at (0, 0, 41) lies farther than 40 cells from the origin"},
                    Refused{"TooManyPickups", Pickups(17), ":19: more than 16 RotatorCollectible pieces"},
                    Refused{"NoSpawnPoint", "Block 0 0 0\nFinish 1 0 0\n",
                            ": no SpawnPoint: the cube would have nowhere to start"},
                    Refused{"NoFinish", "SpawnPoint 0 0 0\n", ": no Finish: the level could never end"},
                    Refused{"Malformed", "SpawnPoint 0 0 0\nForklifts 12\n",
                            ":2: Forklifts '12': a stock is a whole number from 0 to 9"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(LevelCheck, EveryShippedLevelPassesAndAtTheEdgesOfTheLimitsStillDoes) {
  LevelSet levels;
  std::string error;
  // With no file source and no folder there are no overrides, so the set holds the shipped levels.
  ASSERT_TRUE(LoadLevelSet(nullptr, "", levels, error)) << error;
  for (int i = 0; i < kLevelCount; ++i)
    EXPECT_TRUE(CheckLevel(levels[static_cast<std::size_t>(i)], LevelFileName(i), error)) << error;

  // Every limit is met exactly and so still allowed: 16 pickups, coordinates of 40 either way, and
  // stocks of 9 and 0.
  LevelFile edge;
  ASSERT_TRUE(
      ParseLevelFile(Pickups(16) + "Block -40 40 -40\nRotators 9\nForklifts 0\n", "edge", edge, error));
  EXPECT_TRUE(CheckLevel(edge, "edge", error)) << error;
  edge.forklifts = 10;  // only a level made in code can hold it
  EXPECT_FALSE(CheckLevel(edge, "edge", error));
  EXPECT_EQ(error, "edge: Forklifts 10: a stock is a whole number from 0 to 9");
}

TEST(LevelCheck, TheSolverDealsTheStocksAFileNamesAndTheIndexsOtherwise) {
  PuzzleLevel level;
  std::string error;
  // Index 25 would deal 1 rotator, so the 3 expected below can only come from the file.
  ASSERT_TRUE(LoadPuzzleLevel("Rotators 3\nSpawnPoint 0 0 0\nFinish 1 0 0\n", "f", 25, level, error))
      << error;
  EXPECT_EQ(level.rotators, 3);
  EXPECT_EQ(level.forklifts, 2);  // level 25's
}

}  // namespace
