// Reading level files for the solver: roles, stocks, and the messages for files it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/solver/LevelFiles.h"

namespace {

// Feeds level text to the loader and checks what comes back: a filled PuzzleLevel, or a refusal
// with its message. Text held in memory travels with a made-up file name, which the loader stores
// in the level and puts in front of its messages. The Stocks and BadLevel tables drive the
// parameterised tests, one row per run, while a test near the end goes through a real file on
// disk.
TEST(PuzzleLevelLoad, KeepsPiecesInChildOrderWithRolesAndLines) {
  const std::string text =
      "# a comment\n"
      "\n"
      "SpawnPoint 0 0 0\n"
      "  # an indented comment\n"
      "Hollow 1 0 0\n"
      "Finish 2 0 -1\n"
      "hollow 3 0 0\n"
      "RotatorCollectible 1 1 0\n";
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevel(text, "x.level", 12, level, error)) << error;
  // Eight lines less two comments and a blank one leave five pieces. This must stop the test on
  // failure, because the checks below index up to pieces[4].
  ASSERT_EQ(level.pieces.size(), 5u);
  EXPECT_EQ(level.pieces[0].kind, PieceKind::SpawnPoint);
  EXPECT_EQ(level.pieces[1].kind, PieceKind::Hollow);
  EXPECT_EQ(level.pieces[2].kind, PieceKind::Finish);
  EXPECT_EQ(level.pieces[2].cell, glm::ivec3(2, 0, -1));
  EXPECT_EQ(level.pieces[3].kind, PieceKind::Block);  // names are compared exactly
  EXPECT_EQ(level.pieces[4].kind, PieceKind::RotatorCollectible);
  EXPECT_EQ(level.pieces[0].line, 3);
  EXPECT_EQ(level.pieces[1].line, 5);
  EXPECT_EQ(level.pieces[4].line, 8);
  EXPECT_EQ(level.index, 12);
  EXPECT_EQ(level.fileName, "x.level");
}

TEST(PuzzleLevelLoad, TheLastSpawnPointWins) {
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevel("SpawnPoint 0 0 0\nFinish 1 0 0\nSpawnPoint 5 2 1\n", "f", 0, level, error))
      << error;
  // A second SpawnPoint is no error: its cell replaces (0, 0, 0).
  EXPECT_EQ(level.spawn, glm::ivec3(5, 2, 1));
}

struct Stocks {
  int index, rotators, forklifts;
};

class PuzzleLevelStocks : public testing::TestWithParam<Stocks> {};

TEST_P(PuzzleLevelStocks, ComeFromTheLevelIndex) {
  const Stocks& expected = GetParam();
  PuzzleLevel level;
  std::string error;
  // The text is the same for every row, so only the index can change the stocks. Loading must
  // succeed even for -1 and 30, which get no gadgets.
  ASSERT_TRUE(LoadPuzzleLevel("SpawnPoint 0 0 0\nFinish 1 0 0\n", "f", expected.index, level, error))
      << error;
  EXPECT_EQ(level.rotators, expected.rotators);
  EXPECT_EQ(level.forklifts, expected.forklifts);
}

// The edges of the tables: the first level of each gadget, the two levels without rotators in
// hand, the levels with two of something, the last level, and indices outside the game.
INSTANTIATE_TEST_SUITE_P(Table, PuzzleLevelStocks,
                         testing::Values(Stocks{0, 0, 0}, Stocks{10, 0, 0}, Stocks{11, 2, 0},
                                         Stocks{12, 1, 0}, Stocks{15, 0, 0}, Stocks{16, 0, 0},
                                         Stocks{20, 1, 0}, Stocks{21, 1, 1}, Stocks{22, 0, 1},
                                         Stocks{25, 1, 2}, Stocks{26, 0, 1}, Stocks{27, 2, 1},
                                         Stocks{29, 1, 2}, Stocks{30, 0, 0}, Stocks{-1, 0, 0}));

struct BadLevel {
  const char* name;
  const char* text;
  const char* message;  // the whole message, or its start where the file reader words it
  bool whole = true;
};

const BadLevel kBadLevels[] = {
    {"MalformedLine", "SpawnPoint 0 0 0\nBlock 1 0\nFinish 2 0 0\n", "bad.level:2: ", false},
    {"TwoPiecesInOneCell", "# top\nSpawnPoint 0 0 0\n\nBlock 1 0 0\nFinish 2 0 0\nHollow 1 0 0\n",
     "bad.level:6: 'Hollow' at (1, 0, 0) shares its cell with the piece of line 4"},
    {"PickupInsideABlock", "SpawnPoint 0 0 0\nFinish 1 0 0\nRotatorCollectible 1 0 0\n",
     "bad.level:3: 'RotatorCollectible' at (1, 0, 0) shares its cell with the piece of line 2"},
    {"NoSpawnPoint", "Block 0 0 0\nFinish 1 0 0\n",
     "bad.level: no SpawnPoint: the cube would have nowhere to start"},
    {"NoFinish", "SpawnPoint 0 0 0\nBlock 1 0 0\n", "bad.level: no Finish: the level could never end"},
    {"TooFarOut", "SpawnPoint 0 0 0\nFinish 1 0 0\nBlock 0 -41 0\n",
     "bad.level:3: piece at (0, -41, 0) lies farther than 40 cells from the origin"},
};

class PuzzleLevelRefuses : public testing::TestWithParam<BadLevel> {};

TEST_P(PuzzleLevelRefuses, NamingTheFileAndLine) {
  PuzzleLevel level;
  // Differs from the 3 passed to the loader, so a refused load that had already stored its index
  // would be caught below.
  level.index = 7;
  std::string error;
  EXPECT_FALSE(LoadPuzzleLevel(GetParam().text, "bad.level", 3, level, error));
  if (GetParam().whole) {
    EXPECT_EQ(error, GetParam().message);
  } else {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(GetParam().message).size());
  }
  EXPECT_EQ(level.index, 7);  // left as it was
}

INSTANTIATE_TEST_SUITE_P(Files, PuzzleLevelRefuses, testing::ValuesIn(kBadLevels),
                         [](const testing::TestParamInfo<BadLevel>& info) {
                           return std::string(info.param.name);
                         });

TEST(PuzzleLevelRefuses, MoreThanSixteenPickups) {
  std::string text = "SpawnPoint 0 0 0\nFinish 1 0 0\n";
  for (int i = 0; i < 16; ++i) text += "RotatorCollectible " + std::to_string(i) + " 1 0\n";
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevel(text, "many.level", 0, level, error)) << error;
  text += "RotatorCollectible 0 2 0\n";
  EXPECT_FALSE(LoadPuzzleLevel(text, "many.level", 0, level, error));
  EXPECT_EQ(error, "many.level:19: more than 16 RotatorCollectible pieces");
}

TEST(PuzzleLevelFile, ReadsFromDiskAndNamesAMissingFile) {
  const std::string path = testing::TempDir() + "puzzle_level_file_test.level";
  {
    // The inner block closes the stream, so the text is written out before the loader opens the
    // file. Binary mode keeps the \r\n endings exactly as given.
    std::ofstream out(path, std::ios::binary);
    out << "SpawnPoint 0 0 0\r\nFinish 0 0 1\r\n";
  }
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevelFile(path, 4, level, error)) << error;
  EXPECT_EQ(level.pieces.size(), 2u);
  EXPECT_EQ(level.fileName, path);
  EXPECT_FALSE(LoadPuzzleLevelFile(path + ".missing", 4, level, error));
  EXPECT_EQ(error, path + ".missing: cannot be read");
}

TEST(PuzzleLevelKinds, RotatorAndHollowRoles) {
  EXPECT_TRUE(IsRotatorKind(PieceKind::Rotator));
  EXPECT_TRUE(IsRotatorKind(PieceKind::HollowRotator));
  EXPECT_FALSE(IsRotatorKind(PieceKind::Hollow));
  EXPECT_TRUE(IsHollowKind(PieceKind::Hollow));
  EXPECT_TRUE(IsHollowKind(PieceKind::HollowRotator));
  EXPECT_FALSE(IsHollowKind(PieceKind::Rotator));
  EXPECT_EQ(KindOfName("RotatorCollectible"), PieceKind::RotatorCollectible);
  EXPECT_EQ(KindOfName("Rotatorcollectible"), PieceKind::Block);
  EXPECT_EQ(KindOfName("Wall"), PieceKind::Block);
}

}  // namespace
