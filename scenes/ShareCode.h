#pragma once
// Share codes: a level as a short text that fits in a link ("...#level=CODE"), so that players
// can send each other the levels they make. A code is URL-safe base64 (A-Z a-z 0-9 - _, no
// padding) of a format version, the level's stocks and its pieces in child order, followed by a
// CRC-32 of all of it: a code that was cut short or had a character changed is refused, never
// opened as some other level. Reading a code never trusts it: its size is bounded before it is
// read, and what it yields has passed the level check (CheckLevel) that every level passes.
#include <cstddef>
#include <string>
#include <string_view>

#include "scenes/LevelFile.h"

// The format this game writes and reads. A later game that writes another keeps the version first
// and the CRC last, so that an older one can say the code is newer rather than damaged.
inline constexpr int kShareCodeVersion = 1;
// A shared level holds at most this many pieces (a shipped level has at most 62), which bounds
// both a code and what it decodes to.
inline constexpr std::size_t kMaxSharePieces = 1024;
// The longest code that kMaxSharePieces pieces can make, and the longest link read.
extern const std::size_t kMaxShareCodeLength;
inline constexpr std::size_t kMaxShareLinkLength = 8192;

// The code of `level` in `code`. Returns false with a message for a level that cannot be shared:
// one that CheckLevel refuses (named `fileName` there), or one of more than kMaxSharePieces
// pieces. Stocks the level does not name are shared as 0 (a shared level has no level index to
// take them from); a plain block's name is not kept (it comes back as "Block").
bool EncodeShareCode(const LevelFile& level, std::string_view fileName, std::string& code,
                     std::string& error);

// The code in `text`: what follows the last "#level=" in a link, else the text itself, without
// the blanks and line ends around it.
std::string_view ShareCodeOf(std::string_view text);

// Reads a code or a whole link (ShareCodeOf). A damaged, truncated, over-long or hostile code
// returns false with `error` = "share code: what is wrong" (or the level check's message for the
// file "share code", its lines those of FormatLevelFile's text) and leaves `out` unchanged. What
// it yields names both stocks, so FormatLevelFile writes them first and the pieces' lines follow.
bool DecodeShareCode(std::string_view text, LevelFile& out, std::string& error);

// The code of any bytes (the version byte, then the level's bits) with their check: a code that
// passes the check whatever it holds, for tests and fuzzing of what lies behind the check.
std::string SealShareCode(std::string_view bytes);
