// The share code reader, on what a player might paste (any text) and on what lies behind the
// code's check (any bits, sealed so that the reader gets past it). A refused code gets one short
// line saying why; an accepted one is a playable level within the bounds, and exactly the code
// the writer makes of that level, so that no two codes open one level and nothing unread hides in
// a code.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scenes/LevelCheck.h"
#include "scenes/ShareCode.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "share code property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses: even (such as 't'), the rest is the text of a code or a link; odd
  // (such as 's'), the rest is a version byte and bits, sealed with their check.
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = (data[0] & 1) ? SealShareCode(rest) : std::string(rest);

  LevelFile level;
  std::string error;
  if (!DecodeShareCode(text, level, error)) {
    Require(error.rfind("share code", 0) == 0, "a refusal does not say it is about a share code");
    Require(error.size() < 200, "a refusal is long");
    for (char c : error) Require(static_cast<unsigned char>(c) >= 0x20, "a refusal carries a control byte");
    Require(level.pieces.empty() && !level.rotators, "a refused code yielded something");
    return 0;
  }
  Require(CheckLevel(level, "fuzz", error), "an accepted code holds a level the level check refuses");
  Require(level.pieces.size() <= kMaxSharePieces, "an accepted code holds too many pieces");
  Require(level.rotators && level.forklifts, "an accepted code names no stocks");
  std::string again;
  Require(EncodeShareCode(level, "fuzz", again, error), "the level of an accepted code cannot be shared");
  Require(again == ShareCodeOf(text), "the code is not the one the writer makes of its level");
  Require(again.size() <= kMaxShareCodeLength, "a code is longer than the bound");
  // Through the level file that dimroll-share --decode prints, and back.
  LevelFile reread;
  Require(ParseLevelFile(FormatLevelFile(level), "fuzz", reread, error),
          "the decoded level file does not read");
  Require(reread == level, "the decoded level file reads as another level");
  return 0;
}
