// Share codes: every level that can be played comes back from its code as it went in, and every
// code that was damaged, cut short, made too long or made up is refused with a reason.
#include "scenes/ShareCode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "Scripts/ColDetector.h"
#include "scenes/LevelCheck.h"
#include "scenes/LevelLibrary.h"

namespace {

LevelFile Decoded(const std::string& code) {
  LevelFile level;
  std::string error;
  EXPECT_TRUE(DecodeShareCode(code, level, error)) << error;
  return level;
}

std::string Encoded(const LevelFile& level) {
  std::string code, error;
  EXPECT_TRUE(EncodeShareCode(level, "test.level", code, error)) << error;
  return code;
}

// What a code should give back: the same pieces in the same order, plain blocks as "Block",
// both stocks named.
LevelFile Shared(LevelFile level) {
  level.rotators = level.rotators.value_or(0);
  level.forklifts = level.forklifts.value_or(0);
  for (LevelPiece& piece : level.pieces) {
    static const std::set<std::string> roles = {"SpawnPoint", "Finish",        "Hollow",
                                                "Rotator",    "HollowRotator", "RotatorCollectible"};
    if (!roles.contains(piece.name)) piece.name = "Block";
  }
  return level;
}

bool IsUrlSafe(const std::string& code) {
  return code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

TEST(ShareCodeRoundTrip, EveryShippedLevelComesBackWithItsPiecesInOrderAndItsStocks) {
  LevelSet levels;
  std::string error;
  ASSERT_TRUE(LoadLevelSet(nullptr, "", levels, error)) << error;
  std::size_t longest = 0;
  for (int i = 0; i < kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    LevelFile level = levels[static_cast<std::size_t>(i)];
    level.rotators = ColDetector::RotatorTable()[static_cast<std::size_t>(i)];
    level.forklifts = ColDetector::ForkliftTable()[static_cast<std::size_t>(i)];
    const std::string code = Encoded(level);
    EXPECT_TRUE(IsUrlSafe(code)) << code;
    longest = std::max(longest, code.size());
    const LevelFile back = Decoded(code);
    EXPECT_EQ(back, level);
    // Through the text as well: the file that --decode prints reads back into the same level.
    LevelFile reread;
    ASSERT_TRUE(ParseLevelFile(FormatLevelFile(back), "back.level", reread, error)) << error;
    EXPECT_EQ(reread, level);
    // The pieces' lines are those of that text, so that a message about one points at it.
    for (std::size_t p = 0; p < back.pieces.size(); ++p)
      EXPECT_EQ(back.pieces[p].line, reread.pieces[p].line);
  }
  // Compact: the largest shipped level (62 pieces) fits a short link.
  EXPECT_LT(longest, 130u);
}

// Random levels over the whole reach, with every kind of piece, long steps and short, any
// stocks and names for plain blocks that a code does not keep.
LevelFile RandomLevel(std::mt19937& random) {
  const auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  static const char* kNames[] = {"Block",  "Wall",    "SpawnPoint",    "Finish",
                                 "Hollow", "Rotator", "HollowRotator", "RotatorCollectible"};
  LevelFile level;
  if (roll(0, 3) != 0) level.rotators = roll(0, kMaxLevelStock);
  if (roll(0, 3) != 0) level.forklifts = roll(0, kMaxLevelStock);
  std::set<std::tuple<int, int, int>> taken;
  const int count = roll(0, 3) == 0 ? roll(2, 400) : roll(2, 40);
  const bool far = roll(0, 1) == 0;
  glm::ivec3 at(0);
  int pickups = 0;
  while (static_cast<int>(level.pieces.size()) < count) {
    if (far) {
      at = {roll(-kLevelReach, kLevelReach), roll(-kLevelReach, kLevelReach),
            roll(-kLevelReach, kLevelReach)};
    } else {
      at += glm::ivec3(roll(-2, 2), roll(-1, 1), roll(-2, 2));
      at = glm::clamp(at, glm::ivec3(-kLevelReach), glm::ivec3(kLevelReach));
    }
    if (!taken.insert({at.x, at.y, at.z}).second) continue;
    std::string name = kNames[roll(0, 7)];
    if (name == "RotatorCollectible" && ++pickups > kMaxLevelPickups) name = "Block";
    level.pieces.push_back({name, at, 0});
  }
  level.pieces[static_cast<std::size_t>(roll(0, count - 1))].name = "SpawnPoint";
  std::size_t finish = 0;
  do finish = static_cast<std::size_t>(roll(0, count - 1));
  while (level.pieces[finish].name == "SpawnPoint");
  level.pieces[finish].name = "Finish";
  return level;
}

TEST(ShareCodeRoundTrip, RandomLevelsComeBackAndEachHasOneCode) {
  std::mt19937 random(20250325);
  for (int i = 0; i < 400; ++i) {
    const LevelFile level = RandomLevel(random);
    std::string error;
    ASSERT_TRUE(CheckLevel(level, "random", error)) << error;
    const std::string code = Encoded(level);
    ASSERT_LE(code.size(), kMaxShareCodeLength);
    const LevelFile back = Decoded(code);
    ASSERT_EQ(back, Shared(level)) << "level " << i << ": " << FormatLevelFile(level);
    EXPECT_EQ(Encoded(back), code) << "level " << i;
  }
}

TEST(ShareCodeSize, TheLargestLevelFitsItsBoundAndALargerOneIsRefused) {
  // Every piece a role, every step a long one: as long as a code can get.
  LevelFile level;
  for (int i = 0; level.pieces.size() < kMaxSharePieces; ++i) {
    const int side = i % 2 == 0 ? -kLevelReach : kLevelReach;
    level.pieces.push_back({"Hollow", {side, (i / 162) % 81 - kLevelReach, (i / 2) % 81 - kLevelReach}, 0});
  }
  level.pieces[0].name = "SpawnPoint";
  level.pieces[1].name = "Finish";
  std::string error;
  ASSERT_TRUE(CheckLevel(level, "big", error)) << error;
  const std::string code = Encoded(level);
  EXPECT_LE(code.size(), kMaxShareCodeLength);
  EXPECT_EQ(Decoded(code).pieces.size(), kMaxSharePieces);

  level.pieces.push_back({"Block", {0, 0, 0}, 0});
  std::string unused;
  EXPECT_FALSE(EncodeShareCode(level, "big.level", unused, error));
  EXPECT_EQ(error, "big.level: 1025 pieces; a shared level holds at most 1024");
}

TEST(ShareCodeEncode, RefusesALevelThatTheLevelCheckRefuses) {
  const LevelFile level{{{"SpawnPoint", {0, 0, 0}, 1}, {"Block", {0, 0, 0}, 2}, {"Finish", {1, 0, 0}, 3}}};
  std::string code, error;
  EXPECT_FALSE(EncodeShareCode(level, "mine.level", code, error));
  EXPECT_EQ(error, "mine.level:2: 'Block' at (0, 0, 0) shares its cell with the piece of line 1");
}

TEST(ShareCodeLink, TheCodeIsWhatFollowsTheLastLevelMarkOfALink) {
  const LevelFile level{{{"SpawnPoint", {0, 0, 0}}, {"Finish", {1, 0, 0}}}};
  const std::string code = Encoded(level);
  EXPECT_EQ(ShareCodeOf("https://example.org/play/?x=1#level=" + code), code);
  EXPECT_EQ(ShareCodeOf("  " + code + "\r\n"), code);
  EXPECT_EQ(ShareCodeOf("#level=#level=" + code), code);
  EXPECT_EQ(Decoded("dimroll.example/#level=" + code + "\n"), Shared(level));
}

struct BadCode {
  const char* name;
  std::string code;
  std::string error;  // the whole message
};

void PrintTo(const BadCode& bad, std::ostream* out) { *out << bad.name; }

// A version byte, then the level's bits, made into a code that passes the check.
std::string Sealed(std::initializer_list<int> bytes) {
  std::string raw;
  for (int b : bytes) raw += static_cast<char>(b);
  return SealShareCode(raw);
}

const std::string kGood = Encoded(LevelFile{{{"SpawnPoint", {0, 0, 0}}, {"Finish", {1, 0, 0}}}});

// The first two neighbouring characters that differ, swapped.
std::string Swapped(std::string code) {
  for (std::size_t i = 0; i + 1 < code.size(); ++i) {
    if (code[i] != code[i + 1]) {
      std::swap(code[i], code[i + 1]);
      break;
    }
  }
  return code;
}

class ShareCodeRefuses : public testing::TestWithParam<BadCode> {};

TEST_P(ShareCodeRefuses, WithAReasonAndYieldsNothing) {
  LevelFile level{{{"Kept", {1, 2, 3}}}};
  std::string error;
  EXPECT_FALSE(DecodeShareCode(GetParam().code, level, error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(level, (LevelFile{{{"Kept", {1, 2, 3}}}}));
}

// The bits of a level of two pieces: stocks 0 and 0, the count 2 (11 bits), a spawn point at the
// origin ("1" + 001, three zero steps) and a finish one step right ("1" + 010, "10" + 01, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Codes, ShareCodeRefuses,
    testing::Values(
        BadCode{"Empty", "", "share code: empty (no code given)"},
        BadCode{"EmptyLink", "https://example.org/#level=  ", "share code: empty (no code given)"},
        BadCode{"ForeignCharacter", kGood.substr(0, 3) + "+" + kGood.substr(4),
                "share code: '+' at character 4 is not part of a code (letters, digits, '-' and '_' only)"},
        BadCode{
            "ControlByte", kGood.substr(0, 5) + "\x1b" + kGood.substr(6),
            "share code: a byte of value 27 at character 6 is not part of a code (letters, digits, '-' and "
            "'_' only)"},
        BadCode{"ImpossibleLength", "AQAAU", "share code: cut short (its length can't be that of a code)"},
        BadCode{"TooShort", "AQAB", "share code: cut short (too short to hold a level)"},
        BadCode{"OneCharacterLost", kGood.substr(0, kGood.size() - 1),
                "share code: cut short (its length can't be that of a code)"},
        BadCode{"OneCharacterAdded", kGood + "A",
                "share code: damaged (its check does not match: a character was changed, lost or added)"},
        BadCode{"TwoCharactersSwapped", Swapped(kGood),
                "share code: damaged (its check does not match: a character was changed, lost or added)"},
        BadCode{"LongCode", std::string(kMaxShareLinkLength - 7, 'A'),
                "share code: too long (" + std::to_string(kMaxShareLinkLength - 7) +
                    " characters; a code holds at most " + std::to_string(kMaxShareCodeLength) + ")"},
        BadCode{"LongLink", std::string(kMaxShareLinkLength + 1, 'A'),
                "share code: too long (" + std::to_string(kMaxShareLinkLength + 1) +
                    " characters; a link holds at most " + std::to_string(kMaxShareLinkLength) + ")"},
        BadCode{"NewerVersion", Sealed({2, 0, 0, 0}),
                "share code: made by a newer version of the game (code version 2; this one reads version 1)"},
        BadCode{"VersionZero", Sealed({0, 0, 0, 0}), "share code: not a level code (version 0)"},
        BadCode{"StockAboveOneFigure", Sealed({1, 0xA0, 0, 0}),
                "share code: holds no level (a stock above 9)"},
        BadCode{"TooManyPieces", Sealed({1, 0, 0xFF, 0xE0}),
                "share code: holds no level (2047 pieces, more than a shared level holds)"},
        BadCode{"EndsInAPiece", Sealed({1, 0x00, 0x00, 0x33, 0x80}),
                "share code: holds no level (it ends in the middle of piece 1)"},
        BadCode{"UnknownKind", Sealed({1, 0x00, 0x00, 0x3E, 0x00}),
                "share code: holds no level (piece 1 is of no known kind)"},
        // A spawn point, then a block eighty cells away along x: beyond the reach.
        BadCode{"BeyondTheReach", Sealed({1, 0x00, 0x00, 0x52, 0x1C, 0xD8}),
                "share code: holds no level (piece 2 lies farther than 40 cells from the origin)"},
        BadCode{"MoreAfterTheLevel", Sealed({1, 0x00, 0x00, 0x52, 0x2A, 0x40, 0x00}),
                "share code: holds no level (more after its last piece)"},
        BadCode{"PaddingNotZero", Sealed({1, 0x00, 0x00, 0x52, 0x2A, 0x41}),
                "share code: holds no level (more after its last piece)"},
        // The level check speaks for what is made up but reads: two pieces in one cell, no finish.
        BadCode{"TwoPiecesInOneCell", Sealed({1, 0x00, 0x00, 0x52, 0x28, 0x00}),
                "share code:4: 'Finish' at (0, 0, 0) shares its cell with the piece of line 3"},
        BadCode{"NoFinish", Sealed({1, 0x00, 0x00, 0x52, 0x12, 0x00}),
                "share code: no Finish: the level could never end"}),
    [](const testing::TestParamInfo<BadCode>& info) { return std::string(info.param.name); });

TEST(ShareCodeRefuses, EveryCutAndEveryChangedCharacterOfACode) {
  LevelSet levels;
  std::string error;
  ASSERT_TRUE(LoadLevelSet(nullptr, "", levels, error)) << error;
  const std::string code = Encoded(levels[23]);
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  LevelFile level;
  for (std::size_t cut = 0; cut < code.size(); ++cut)
    EXPECT_FALSE(DecodeShareCode(code.substr(0, cut), level, error)) << "cut to " << cut;
  for (std::size_t at = 0; at < code.size(); ++at) {
    for (char c : kAlphabet) {
      if (c == code[at]) continue;
      std::string changed = code;
      changed[at] = c;
      EXPECT_FALSE(DecodeShareCode(changed, level, error)) << changed;
    }
  }
  EXPECT_TRUE(level.pieces.empty());
}

}  // namespace
