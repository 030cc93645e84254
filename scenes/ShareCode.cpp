#include "scenes/ShareCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/LevelCheck.h"

// Version 1, after the version byte, as a stream of bits (most significant first):
//   rotators (4 bits), forklifts (4 bits), the number of pieces (11 bits), then per piece
//   its kind: "0" a plain block, "1" + 3 bits one of the roles below (1 to 6), and
//   its cell as three steps from the cell before it (the first from the origin), each
//   zigzag-coded (0, -1, 1, -2, ... as 0, 1, 2, 3, ...) as "0" for 0, "10" + 2 bits for 1 to 4,
//   "11" + 8 bits for 5 to 260;
// zero bits up to a whole byte, then the CRC-32 (big-endian) of the version byte and the stream.
// A level walks from cell to cell, so most steps are short: a piece takes about a byte.

namespace {

constexpr const char* kRoles[] = {"Block",         "SpawnPoint",        "Finish", "Hollow", "Rotator",
                                  "HollowRotator", "RotatorCollectible"};
constexpr int kRoleCount = 7;
constexpr int kStockBits = 4;
constexpr int kCountBits = 11;
static_assert(kMaxLevelStock < (1 << kStockBits));
static_assert(kMaxSharePieces < (1u << kCountBits));
constexpr int kLongStepBits = 8;
constexpr unsigned kShortSteps = 4;  // zigzag values 1 to 4 take the short form
constexpr unsigned kLongestStep = kShortSteps + 1 + (1u << kLongStepBits) - 1;
// Two pieces within reach are at most twice the reach apart on an axis.
static_assert(2 * (2 * kLevelReach) <= kLongestStep);
constexpr std::size_t kCrcBytes = 4;

constexpr std::size_t kMaxStreamBits =
    2 * kStockBits + kCountBits + kMaxSharePieces * (4 + 3 * (2 + kLongStepBits));
constexpr std::size_t kMaxCodeBytes = 1 + (kMaxStreamBits + 7) / 8 + kCrcBytes;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ == 0) bytes_.push_back(0);
      if ((value >> i) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> used_);
      used_ = (used_ + 1) % 8;
    }
  }

 private:
  std::vector<std::uint8_t>& bytes_;
  int used_ = 0;  // bits of the last byte in use
};

// Reads bits from [begin, end); reading past the end is noticed, never done.
class BitReader {
 public:
  BitReader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), bit_(begin * 8), end_(end * 8) {}
  std::optional<unsigned> Get(int bits) {
    if (end_ - bit_ < static_cast<std::size_t>(bits)) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < bits; ++i, ++bit_) value = (value << 1) | ((bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1u);
    return value;
  }
  // The zero bits that fill the last byte, and nothing after them.
  bool AtPaddedEnd() {
    if (end_ - bit_ >= 8) return false;
    const auto rest = Get(static_cast<int>(end_ - bit_));
    return rest && *rest == 0;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t bit_, end_;
};

unsigned Zigzag(int step) {
  return step >= 0 ? 2u * static_cast<unsigned>(step) : 2u * static_cast<unsigned>(-step) - 1;
}
int Unzigzag(unsigned value) {
  return (value & 1u) ? -static_cast<int>((value + 1) / 2) : static_cast<int>(value / 2);
}

void PutStep(BitWriter& out, int step) {
  const unsigned z = Zigzag(step);
  if (z == 0) {
    out.Put(0, 1);
  } else if (z <= kShortSteps) {
    out.Put(0b10, 2);
    out.Put(z - 1, 2);
  } else {
    out.Put(0b11, 2);
    out.Put(z - kShortSteps - 1, kLongStepBits);
  }
}

std::optional<int> GetStep(BitReader& in) {
  const auto first = in.Get(1);
  if (!first) return std::nullopt;
  if (*first == 0) return 0;
  const auto isLong = in.Get(1);
  if (!isLong) return std::nullopt;
  if (*isLong == 0) {
    const auto z = in.Get(2);
    if (!z) return std::nullopt;
    return Unzigzag(*z + 1);
  }
  const auto z = in.Get(kLongStepBits);
  if (!z) return std::nullopt;
  return Unzigzag(*z + kShortSteps + 1);
}

int RoleOf(const std::string& name) {
  for (int role = 1; role < kRoleCount; ++role)
    if (name == kRoles[role]) return role;
  return 0;
}

bool Fail(std::string& error, const std::string& problem) {
  error = "share code: " + problem;
  return false;
}

// The code's characters as bytes, refusing anything that could not have been written.
bool FromBase64(std::string_view code, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::array<int, 256> value;
  value.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  if (code.size() % 4 == 1) return Fail(error, "cut short (its length can't be that of a code)");
  unsigned buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const int v = value[static_cast<unsigned char>(code[i])];
    if (v < 0) {
      // Only a printable character is shown as it is: the message must not carry control bytes.
      const auto byte = static_cast<unsigned char>(code[i]);
      const std::string what = byte < 0x20 || byte >= 0x7f ? "a byte of value " + std::to_string(byte)
                                                           : "'" + std::string(1, code[i]) + "'";
      return Fail(error, what + " at character " + std::to_string(i + 1) +
                             " is not part of a code (letters, digits, '-' and '_' only)");
    }
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
      buffer &= (1u << bits) - 1;
    }
  }
  // The bits left over from the last character are zero in every code written.
  if (buffer != 0) return Fail(error, "damaged (its last character is not one a code ends with)");
  return true;
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
  std::string code;
  unsigned buffer = 0;
  int bits = 0;
  for (std::uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      code += kAlphabet[(buffer >> bits) & 63u];
    }
  }
  if (bits > 0) code += kAlphabet[(buffer << (6 - bits)) & 63u];
  return code;
}

std::string Sealed(std::vector<std::uint8_t> bytes) {
  const std::uint32_t crc = Crc32(bytes, bytes.size());
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
  return ToBase64(bytes);
}

}  // namespace

const std::size_t kMaxShareCodeLength = (kMaxCodeBytes * 8 + 5) / 6;

bool EncodeShareCode(const LevelFile& level, std::string_view fileName, std::string& code,
                     std::string& error) {
  if (!CheckLevel(level, fileName, error)) return false;
  if (level.pieces.size() > kMaxSharePieces) {
    error = std::string(fileName) + ": " + std::to_string(level.pieces.size()) +
            " pieces; a shared level holds at most " + std::to_string(kMaxSharePieces);
    return false;
  }
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(kShareCodeVersion)};
  BitWriter out(bytes);
  out.Put(static_cast<unsigned>(level.rotators.value_or(0)), kStockBits);
  out.Put(static_cast<unsigned>(level.forklifts.value_or(0)), kStockBits);
  out.Put(static_cast<unsigned>(level.pieces.size()), kCountBits);
  glm::ivec3 previous(0);
  for (const LevelPiece& piece : level.pieces) {
    const int role = RoleOf(piece.name);
    if (role == 0) {
      out.Put(0, 1);
    } else {
      out.Put(1, 1);
      out.Put(static_cast<unsigned>(role), 3);
    }
    for (int axis = 0; axis < 3; ++axis) PutStep(out, piece.cell[axis] - previous[axis]);
    previous = piece.cell;
  }
  code = Sealed(std::move(bytes));
  return true;
}

std::string SealShareCode(std::string_view bytes) { return Sealed({bytes.begin(), bytes.end()}); }

std::string_view ShareCodeOf(std::string_view text) {
  constexpr std::string_view kMarker = "#level=";
  if (const std::size_t at = text.rfind(kMarker); at != std::string_view::npos)
    text.remove_prefix(at + kMarker.size());
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool DecodeShareCode(std::string_view text, LevelFile& out, std::string& error) {
  // Bounded before anything is read: a hostile link of megabytes costs nothing.
  if (text.size() > kMaxShareLinkLength) {
    return Fail(error, "too long (" + std::to_string(text.size()) + " characters; a link holds at most " +
                           std::to_string(kMaxShareLinkLength) + ")");
  }
  const std::string_view code = ShareCodeOf(text);
  if (code.empty()) return Fail(error, "empty (no code given)");
  if (code.size() > kMaxShareCodeLength) {
    return Fail(error, "too long (" + std::to_string(code.size()) + " characters; a code holds at most " +
                           std::to_string(kMaxShareCodeLength) + ")");
  }
  std::vector<std::uint8_t> bytes;
  if (!FromBase64(code, bytes, error)) return false;
  if (bytes.size() < 1 + kCrcBytes + 1) return Fail(error, "cut short (too short to hold a level)");

  const std::size_t body = bytes.size() - kCrcBytes;
  std::uint32_t stored = 0;
  for (std::size_t i = body; i < bytes.size(); ++i) stored = (stored << 8) | bytes[i];
  if (Crc32(bytes, body) != stored) {
    return Fail(error, "damaged (its check does not match: a character was changed, lost or added)");
  }
  if (bytes[0] != kShareCodeVersion) {
    if (bytes[0] > kShareCodeVersion) {
      return Fail(error, "made by a newer version of the game (code version " + std::to_string(bytes[0]) +
                             "; this one reads version " + std::to_string(kShareCodeVersion) + ")");
    }
    return Fail(error, "not a level code (version 0)");
  }

  // The check matched, so from here on a code that does not read is one made to look like a code.
  const auto broken = [&](const std::string& what) { return Fail(error, "holds no level (" + what + ")"); };
  BitReader in(bytes, 1, body);
  LevelFile level;
  const auto rotators = in.Get(kStockBits);
  const auto forklifts = in.Get(kStockBits);
  const auto count = in.Get(kCountBits);
  if (!count) return broken("it ends before its pieces");
  if (*rotators > kMaxLevelStock || *forklifts > kMaxLevelStock)
    return broken("a stock above " + std::to_string(kMaxLevelStock));
  if (*count > kMaxSharePieces)
    return broken(std::to_string(*count) + " pieces, more than a shared level holds");
  level.rotators = static_cast<int>(*rotators);
  level.forklifts = static_cast<int>(*forklifts);
  level.pieces.reserve(*count);
  glm::ivec3 cell(0);
  for (unsigned i = 0; i < *count; ++i) {
    int role = 0;
    const auto marked = in.Get(1);
    if (!marked) return broken("it ends in the middle of piece " + std::to_string(i + 1));
    if (*marked) {
      const auto value = in.Get(3);
      if (!value) return broken("it ends in the middle of piece " + std::to_string(i + 1));
      if (*value == 0 || *value >= static_cast<unsigned>(kRoleCount))
        return broken("piece " + std::to_string(i + 1) + " is of no known kind");
      role = static_cast<int>(*value);
    }
    for (int axis = 0; axis < 3; ++axis) {
      const auto step = GetStep(in);
      if (!step) return broken("it ends in the middle of piece " + std::to_string(i + 1));
      cell[axis] += *step;
      // Steps are bounded, so the cell stays far from overflow until the level check refuses it.
      if (cell[axis] > kLevelReach || cell[axis] < -kLevelReach)
        return broken("piece " + std::to_string(i + 1) + " lies farther than " + std::to_string(kLevelReach) +
                      " cells from the origin");
    }
    // The line the piece has in the level file FormatLevelFile writes: after the two stock lines.
    level.pieces.push_back({kRoles[role], cell, static_cast<int>(i) + 3});
  }
  if (!in.AtPaddedEnd()) return broken("more after its last piece");
  if (!CheckLevel(level, "share code", error)) return false;
  out = std::move(level);
  return true;
}
