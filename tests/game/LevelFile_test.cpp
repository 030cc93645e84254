/*
 * Checks the level text format in both directions: text parsed into pieces and optional stocks,
 * and the same data written back as text. Good input goes through Parsed, which fails the running
 * test with the parser's own message. Bad input goes through a table of cases that compares the
 * whole error message and checks that the output argument is untouched. The formatting tests feed
 * written text back to the parser, so a change to either side of the format shows up here.
 */
#include "scenes/LevelFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// Failure messages show pieces as they would stand in the file.
static void PrintTo(const LevelPiece& piece, std::ostream* out) {
  *out << piece.name << ' ' << piece.cell.x << ' ' << piece.cell.y << ' ' << piece.cell.z;
}

namespace {

using glm::ivec3;

// The file name serves only to label messages. A failed parse is recorded and the test goes on
// with whatever file holds, so callers check sizes before they index.
LevelFile Parsed(std::string_view text) {
  LevelFile file;
  std::string error;
  EXPECT_TRUE(ParseLevelFile(text, "00.level", file, error)) << error;
  return file;
}

TEST(LevelFileParse, ReadsPiecesInOrder) {
  // Eight lines give four pieces: comments, blank lines and lines of only spaces or tabs are
  // skipped, and runs of either separate fields. The last piece must be read though no newline
  // ends it.
  const LevelFile file = Parsed(
      "# level 1\n"
      "\n"
      "SpawnPoint 0 0 0\n"
      "   # indented comment\n"
      "Block -1 0 -12\n"
      "\t Hollow\t2  0 \t3 \n"
      "   \t \n"
      "Finish 2147 -5 1000000");  // no newline at the end
  ASSERT_EQ(file.pieces.size(), 4u);
  // The expected pieces don't set a line number while parsed ones carry theirs, so equality of
  // pieces leaves the line out.
  EXPECT_EQ(file.pieces[0], (LevelPiece{"SpawnPoint", {0, 0, 0}}));
  EXPECT_EQ(file.pieces[1], (LevelPiece{"Block", {-1, 0, -12}}));
  EXPECT_EQ(file.pieces[2], (LevelPiece{"Hollow", {2, 0, 3}}));
  EXPECT_EQ(file.pieces[3], (LevelPiece{"Finish", {2147, -5, 1000000}}));
}

TEST(LevelFileParse, AcceptsWindowsLineEndsAndAByteOrderMark) {
  // The first three bytes are the UTF-8 byte order mark. A hex escape takes in every hex digit
  // that follows, so the text after the mark must not start with a letter from A to F: with Block
  // there, the B would join the escape.
  const LevelFile file = Parsed("\xEF\xBB\xBFSpawnPoint 0 0 0\r\n\r\n# note\r\nRotator_2 1 0 0\r\n");
  ASSERT_EQ(file.pieces.size(), 2u);
  EXPECT_EQ(file.pieces[0], (LevelPiece{"SpawnPoint", {0, 0, 0}}));
  EXPECT_EQ(file.pieces[1], (LevelPiece{"Rotator_2", {1, 0, 0}}));
}

TEST(LevelFileParse, EmptyOrCommentOnlyFileHasNoPieces) {
  EXPECT_TRUE(Parsed("").pieces.empty());
  EXPECT_TRUE(Parsed("\n\n# nothing here\r\n  \n").pieces.empty());
}

TEST(LevelFileParse, SuccessReplacesEarlierContent) {
  // The old piece must vanish, not be added to: a successful parse replaces the content.
  LevelFile file{{{"Old", {9, 9, 9}}}};
  std::string error;
  ASSERT_TRUE(ParseLevelFile("Block 1 2 3\n", "a.level", file, error));
  ASSERT_EQ(file.pieces.size(), 1u);
  EXPECT_EQ(file.pieces[0], (LevelPiece{"Block", {1, 2, 3}}));
}

struct BadCase {
  const char* what;
  // A std::string rather than a C string, so that a case can hold a zero byte.
  std::string text;
  std::string error;  // the whole message
};

class LevelFileErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(LevelFileErrorTest, NamesFileLineAndProblem) {
  const BadCase& c = GetParam();
  SCOPED_TRACE(c.what);
  // The file starts with a piece that no case contains, which shows whether a failed parse has
  // written to it.
  LevelFile file{{{"Kept", {1, 1, 1}}}};
  std::string error;
  EXPECT_FALSE(ParseLevelFile(c.text, "levels/07.level", file, error));
  EXPECT_EQ(error, c.error);
  ASSERT_EQ(file.pieces.size(), 1u) << "a failed read leaves the output alone";
  EXPECT_EQ(file.pieces[0], (LevelPiece{"Kept", {1, 1, 1}}));
}

// Order and limits show in the messages. 2147483648 doesn't fit an int and is plainly out of
// range, while -2147483648 fits but passes the cell limit of 1000000, which is then named. A '#'
// after a piece starts no comment, so "# wall" counts as two more fields. One carriage return
// before the newline is dropped; a second stays in the field, and one inside a line separates
// nothing. The zero byte case passes its length, 12, because the string would otherwise end after
// "Blo".
INSTANTIATE_TEST_SUITE_P(
    LevelFile, LevelFileErrorTest,
    testing::Values(
        BadCase{"missing field", "Block 1 2\n",
                "levels/07.level:1: expected '<Name> <x> <y> <z>', found 3 fields"},
        BadCase{"name only", "Block\n", "levels/07.level:1: expected '<Name> <x> <y> <z>', found 1 field"},
        BadCase{"extra field", "Block 1 2 3 4\n",
                "levels/07.level:1: expected '<Name> <x> <y> <z>', found 5 fields"},
        BadCase{"trailing comment", "Block 1 2 3 # wall\n",
                "levels/07.level:1: expected '<Name> <x> <y> <z>', found 6 fields"},
        BadCase{"line numbers count blank, comment and good lines", "# a\n\nBlock 0 0 0\r\nBlock 0 0 x\n",
                "levels/07.level:4: z coordinate 'x' is not a whole number"},
        BadCase{"first bad line wins", "Block 0 0 0\nBlock 1.5 0 0\nBlock\n",
                "levels/07.level:2: x coordinate '1.5' is not a whole number"},
        BadCase{"digits then junk", "Block 0 3a 0",
                "levels/07.level:1: y coordinate '3a' is not a whole number"},
        BadCase{"plus sign", "Block +1 0 0", "levels/07.level:1: x coordinate '+1' is not a whole number"},
        BadCase{"lone minus", "Block 0 - 0", "levels/07.level:1: y coordinate '-' is not a whole number"},
        BadCase{"double minus", "Block 0 0 --1",
                "levels/07.level:1: z coordinate '--1' is not a whole number"},
        BadCase{"past int", "Block 2147483648 0 0",
                "levels/07.level:1: x coordinate '2147483648' is out of range"},
        BadCase{"far past int", "Block 0 -99999999999999999999 0",
                "levels/07.level:1: y coordinate '-99999999999999999999' is out of range"},
        BadCase{"past the cell limit", "Block 0 0 1000001",
                "levels/07.level:1: z coordinate '1000001' is out of range (at most 1000000 from 0)"},
        BadCase{"int minimum", "Block -2147483648 0 0",
                "levels/07.level:1: x coordinate '-2147483648' is out of range (at most 1000000 from 0)"},
        BadCase{"name with a dash", "Bl-ock 0 0 0",
                "levels/07.level:1: piece name 'Bl-ock' may hold only letters, digits and '_'"},
        BadCase{"name starting with a digit", "2Block 0 0 0",
                "levels/07.level:1: piece name '2Block' must start with a letter or '_'"},
        BadCase{"number instead of name", "1 2 3 4",
                "levels/07.level:1: piece name '1' must start with a letter or '_'"},
        BadCase{"control character shown escaped", std::string("Blo\0ck 0 0 0", 12),
                "levels/07.level:1: piece name 'Blo\\x00ck' may hold only letters, digits and '_'"},
        BadCase{"a second carriage return", "Block 0 0 0\r\r\n",
                "levels/07.level:1: z coordinate '0\\x0d' is not a whole number"},
        BadCase{"carriage return inside a line", "Block 0\r0 0\n",
                "levels/07.level:1: expected '<Name> <x> <y> <z>', found 3 fields"},
        BadCase{"stock above one figure", "Rotators 10\n",
                "levels/07.level:1: Rotators '10': a stock is a whole number from 0 to 9"},
        BadCase{"negative stock", "Forklifts -1\n",
                "levels/07.level:1: Forklifts '-1': a stock is a whole number from 0 to 9"},
        BadCase{"stock that is no number", "Block 0 0 0\nForklifts one\n",
                "levels/07.level:2: Forklifts 'one': a stock is a whole number from 0 to 9"},
        BadCase{"stock given twice", "Rotators 1\nBlock 0 0 0\nRotators 1\n",
                "levels/07.level:3: Rotators is given twice"},
        BadCase{"a stock name is no piece name", "rotators 1\n",
                "levels/07.level:1: expected '<Name> <x> <y> <z>', found 2 fields"}),
    [](const testing::TestParamInfo<BadCase>& info) { return "Case" + std::to_string(info.index); });

// A field of megabytes is quoted by a short excerpt that says how long it was, never whole.
TEST(LevelFileParse, MessagesQuoteOnlyAnExcerptOfALongField) {
  // 10 << 20 is 10485760 bytes, so a message that quoted the field whole would be far over the 200
  // byte bound below.
  const std::size_t n = 10 << 20;
  struct Long {
    std::string text;
    std::string start;  // the message up to the excerpt
    // The length the message must report. It is n + 1 where one character, the '2' or the '-',
    // stands before the repeated ones.
    std::size_t fieldBytes;
  };
  for (const Long& c : {Long{"2" + std::string(n, 'B') + " 0 0 0\n", "a.level:1: piece name '2BBBB", n + 1},
                        Long{"Block 0 " + std::string(n, 'B') + " 0\n", "a.level:1: y coordinate 'BBBB", n},
                        Long{"Block 0 0 -" + std::string(n, '9') + "\n", "a.level:1: z coordinate '-9999", n + 1}}) {
    SCOPED_TRACE(c.start);
    LevelFile file;
    std::string error;
    EXPECT_FALSE(ParseLevelFile(c.text, "a.level", file, error));
    EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
    // The excerpt must end in dots and give the full length, such as 10485761 bytes for the long
    // name.
    EXPECT_NE(error.find("...' (" + std::to_string(c.fieldBytes) + " bytes)"), std::string::npos) << error;
  }
}

TEST(LevelFileFormat, WritesOneLinePerPiece) {
  const LevelFile file{{{"SpawnPoint", {0, 0, 0}}, {"Finish", {1, -2, 30}}}};
  // Every piece ends with a newline, the last one too, and a file without pieces or stocks gives
  // an empty string.
  EXPECT_EQ(FormatLevelFile(file), "SpawnPoint 0 0 0\nFinish 1 -2 30\n");
  EXPECT_EQ(FormatLevelFile(LevelFile{}), "");
}

// A level may name the rotators and forklifts it deals; one that does not is dealt its index's.
TEST(LevelFileParse, ReadsStockLinesWhereverTheyStand) {
  const LevelFile file = Parsed("SpawnPoint 0 0 0\nForklifts\t2\n  Rotators 0 \nFinish 1 0 0\n");
  // Zero is a stock that was given, unlike the nullopt of a file that has no such line.
  EXPECT_EQ(file.rotators, 0);
  EXPECT_EQ(file.forklifts, 2);
  EXPECT_EQ(file.pieces.size(), 2u);
  EXPECT_EQ(file.pieces[1].line, 4);
  EXPECT_EQ(Parsed("SpawnPoint 0 0 0\n").rotators, std::nullopt);
  // Four fields make a piece, whatever its name: an old file with a block called so keeps it.
  EXPECT_EQ(Parsed("Rotators 1 0 0\n").pieces, (std::vector<LevelPiece>{{"Rotators", {1, 0, 0}}}));
}

TEST(LevelFileFormat, WritesTheStocksFirstAndReadsThemBack) {
  LevelFile file{{{"SpawnPoint", {0, 0, 0}}, {"Finish", {1, 0, 0}}}};
  // Only the forklifts are set, so no Rotators line may be written. Once rotators is 0 the line
  // must appear, since leaving it out would read back as not given.
  file.forklifts = 9;
  EXPECT_EQ(FormatLevelFile(file), "Forklifts 9\nSpawnPoint 0 0 0\nFinish 1 0 0\n");
  file.rotators = 0;
  EXPECT_EQ(FormatLevelFile(file), "Rotators 0\nForklifts 9\nSpawnPoint 0 0 0\nFinish 1 0 0\n");
  // Compares the whole file, so the stocks have to survive the trip along with the pieces.
  EXPECT_EQ(Parsed(FormatLevelFile(file)), file);
}

TEST(LevelFileFormat, ReadsBackTheSamePieces) {
  // The coordinates include both ends of the allowed range, -1000000 and 1000000, and the pieces
  // follow no sorted order, so a writer that rearranged them would fail.
  const LevelFile file{{{"SpawnPoint", {0, 0, 0}},
                        {"HollowRotator", {-1000000, 1000000, -7}},
                        {"RotatorCollectible", {3, 2, 1}},
                        {"Block", {3, 0, 1}}}};
  EXPECT_EQ(Parsed(FormatLevelFile(file)).pieces, file.pieces);
}

}  // namespace
